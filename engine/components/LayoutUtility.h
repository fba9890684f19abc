#pragma once
// The sizes an element offers to layout along one axis (0 horizontal, 1 vertical):
// those of its layout group, text or sprite (the largest wins), each replaced by
// its LayoutElement's value where that is set.
#include "engine/Object.h"

namespace eng {

class RectTransform;

struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;  // never below min
    float flexible = 0.0f;
};

class LayoutUtility {
public:
    static LayoutSizes GetSizes(const RectTransform& element, int axis);
    static float GetMinSize(const RectTransform& element, int axis) { return GetSizes(element, axis).min; }
    static float GetPreferredSize(const RectTransform& element, int axis) { return GetSizes(element, axis).preferred; }
    static float GetFlexibleSize(const RectTransform& element, int axis) { return GetSizes(element, axis).flexible; }
    // Whether a layout group places this element: active, not being destroyed and
    // not opted out.
    static bool TakesPartInLayout(const GameObject& object);
};

}  // namespace eng
