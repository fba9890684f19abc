#pragma once
// A scroll view: moves its content behind a viewport. Normalized positions run
// from 0 (bottom, or left edge) to 1 (top, or right edge) of the content; the
// content stays inside the view (no elastic overshoot). Every read and write runs
// the content's layout pass first, so the sizes are those of the current rows.
#include "engine/components/Event.h"
#include "engine/components/RectTransform.h"

namespace eng {

class ScrollRect : public ComponentOf<ScrollRect> {
public:
    static constexpr const char* kTypeName = "ScrollRect";
    static void Describe(Fields<ScrollRect>& f);

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // none: this element's own rectangle
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 1.0f;  // canvas units per unit of wheel or drag input
    Event<Vec2> onValueChanged;      // normalized position after a change

    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    Vec2 normalizedPosition();
    void SetNormalizedPosition(const Vec2& value);

    // A drag of the content by `delta` canvas units (positive y moves the content up),
    // along the enabled directions and kept inside the view.
    void ScrollBy(const Vec2& delta);

private:
    struct Bounds {
        Vec2 min{0.0f};
        Vec2 size{0.0f};
    };
    // Content and view in canvas units, after the content's layout pass; false
    // without a content or view.
    bool Measure(Bounds& contentBounds, Bounds& viewBounds);
    float NormalizedPosition(int axis);
    void SetNormalizedPosition(int axis, float value, bool notify);
    RectTransform* view() const;
};

}  // namespace eng
