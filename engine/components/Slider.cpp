/*
 * Stores a number, fits it to the current limits on reading, and shows it by moving the anchors of
 * the fill and the handle. SetValue stores and redraws through SetValueWithoutNotify before it
 * calls the listeners, so they find the new state in place.
 */
#include "engine/components/Slider.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Slider::Describe(Fields<Slider>& f) {
    f("minValue", &Slider::minValue)("maxValue", &Slider::maxValue)("wholeNumbers", &Slider::wholeNumbers)(
        "direction", &Slider::direction)("fillRect", &Slider::fillRect)("handleRect", &Slider::handleRect)(
        "value", &Slider::value_);
}

float Slider::Clamp(float v) const {
    // The limits may be given in reverse, but std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    // NaN fails every comparison and would pass through the clamp.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

// The limits are public and can change after value_ was stored, so it is clamped again here.
float Slider::value() const { return Clamp(value_); }

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float next = Clamp(v);
    if (next == value()) return;
    SetValueWithoutNotify(next);
    onValueChanged.Invoke(next);
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0.0f;
    // Reversed limits work too: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float n = normalizedValue();
    if (fillRect) {
        // A reversed fill grows from the far end: at 0.3 it covers 0.7 to 1. The other axis keeps
        // its anchors.
        fillRect->anchorMin[axis] = reversed ? 1.0f - n : 0.0f;
        fillRect->anchorMax[axis] = reversed ? 1.0f : n;
    }
    if (handleRect) {
        const float at = reversed ? 1.0f - n : n;
        handleRect->anchorMin[axis] = at;
        handleRect->anchorMax[axis] = at;
    }
}

}  // namespace eng
