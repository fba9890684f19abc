/*
 * Converts the place of a content rectangle behind a view into fractions, and fractions back into
 * a shift of the content's anchoredPosition. Reads and writes go through Measure, which lays the
 * content out and then takes both rectangles in canvas units. A fraction of 1 spans the hidden
 * length, that is content size minus view size.
 */
#include "engine/components/ScrollRect.h"

#include <algorithm>

#include "engine/components/LayoutRebuilder.h"

namespace eng {

void ScrollRect::Describe(Fields<ScrollRect>& f) {
    f("content", &ScrollRect::content)("viewport", &ScrollRect::viewport)("horizontal", &ScrollRect::horizontal)(
        "vertical", &ScrollRect::vertical)("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

RectTransform* ScrollRect::view() const { return viewport ? viewport : GetComponent<RectTransform>(); }

bool ScrollRect::Measure(Bounds& contentBounds, Bounds& viewBounds) {
    RectTransform* v = view();
    if (!content || !v) return false;
    // The layout pass can resize the content, so it has to come before the rectangles are read.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    const Rect c = content->canvasRect();
    const Rect w = v->canvasRect();
    contentBounds = Bounds{Vec2(c.x, c.y), Vec2(c.width, c.height)};
    viewBounds = Bounds{Vec2(w.x, w.y), Vec2(w.width, w.height)};
    return true;
}

float ScrollRect::NormalizedPosition(int axis) {
    Bounds c, v;
    if (!Measure(c, v)) return 0.0f;
    const float hidden = c.size[axis] - v.size[axis];
    // With nothing hidden there is no length to divide by, so the answer is one of the two ends.
    if (hidden <= 0.0f) return v.min[axis] > c.min[axis] ? 1.0f : 0.0f;
    return (v.min[axis] - c.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(int axis, float value, bool notify) {
    Bounds c, v;
    if (!Measure(c, v)) return;
    const float hidden = c.size[axis] - v.size[axis];
    // Content 1000 long in a view of 400 starting at 100 hides 600; a value of 0.5 wants the
    // content to start at 100 - 300 = -200.
    const float wantedMin = v.min[axis] - value * hidden;
    // The content moves in its parent's units, which may be scaled on the canvas.
    const RectTransform* parent = content->parentRectTransform();
    const float parentScale = parent ? parent->canvasScale()[axis] : 1.0f;
    // A shift of 30 canvas units under a parent scaled by 0.5 becomes 60 of the parent's units. A
    // zero scale is replaced by 1 to avoid dividing by zero.
    const float shift = (wantedMin - c.min[axis]) / (parentScale != 0.0f ? parentScale : 1.0f);
    if (shift == 0.0f) return;
    content->anchoredPosition[axis] += shift;
    if (notify) onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::verticalNormalizedPosition() { return NormalizedPosition(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value, true); }
float ScrollRect::horizontalNormalizedPosition() { return NormalizedPosition(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value, true); }

Vec2 ScrollRect::normalizedPosition() { return Vec2(NormalizedPosition(0), NormalizedPosition(1)); }

void ScrollRect::SetNormalizedPosition(const Vec2& value) {
    // Both axes move silently, so listeners get one event with the final position, even if nothing
    // moved.
    SetNormalizedPosition(0, value.x, false);
    SetNormalizedPosition(1, value.y, false);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::ScrollBy(const Vec2& delta) {
    Bounds c, v;
    if (!Measure(c, v)) return;
    const bool enabledAxis[2] = {horizontal, vertical};
    bool moved = false;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = c.size[axis] - v.size[axis];
        if (!enabledAxis[axis] || hidden <= 0.0f || delta[axis] == 0.0f) continue;
        const float current = (v.min[axis] - c.min[axis]) / hidden;
        // Moving the content up lowers the fraction, hence the minus: with 600 hidden and a
        // sensitivity of 1, a delta of 60 takes 0.1 off.
        const float next = std::clamp(current - delta[axis] * scrollSensitivity / hidden, 0.0f, 1.0f);
        if (next == current) continue;
        SetNormalizedPosition(axis, next, false);
        moved = true;
    }
    if (moved) onValueChanged.Invoke(normalizedPosition());
}

}  // namespace eng
