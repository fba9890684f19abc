#pragma once
// A value picked between minValue and maxValue (0 and 1 unless set). The value
// always reads inside that range (whole numbers when asked); setting it by code
// notifies the listeners only when it changes.
#include <cstdint>

#include "engine/components/Event.h"
#include "engine/components/RectTransform.h"
#include "engine/components/Selectable.h"

namespace eng {

enum class SliderDirection : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public ComponentOf<Slider, Selectable> {
public:
    static constexpr const char* kTypeName = "Slider";
    static void Describe(Fields<Slider>& f);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    RectTransform* fillRect = nullptr;    // stretched from the start to the value
    RectTransform* handleRect = nullptr;  // placed at the value
    Event<float> onValueChanged;

    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    void OnEnable() override { UpdateVisuals(); }

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    float value_ = 0.0f;
};

}  // namespace eng
