/*
 * Supplies what layout groups share: collecting the children, adding up padding, aligning content
 * and writing positions into child rectangles. CalculateLayoutInput refreshes the child list and
 * stores the sizes for an axis, so it has to run before SetLayout can rely on either. The versions
 * here ask for the padding alone and place nothing.
 */
#include "engine/components/LayoutGroup.h"

#include "engine/components/RectTransform.h"

namespace eng {

void LayoutGroup::Describe(Fields<LayoutGroup>& f) {
    f("paddingLeft", &LayoutGroup::paddingLeft)("paddingRight", &LayoutGroup::paddingRight)(
        "paddingTop", &LayoutGroup::paddingTop)("paddingBottom", &LayoutGroup::paddingBottom)(
        "childAlignment", &LayoutGroup::childAlignment);
}

// The child list and the stored sizes are left out: the pointers belong to the other group's
// children, and the next layout pass fills both anew.
LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : ComponentOf<LayoutGroup>(other),
      paddingLeft(other.paddingLeft),
      paddingRight(other.paddingRight),
      paddingTop(other.paddingTop),
      paddingBottom(other.paddingBottom),
      childAlignment(other.childAlignment) {}

void LayoutGroup::GatherChildren() {
    children_.clear();
    for (Transform* child : transform().children()) {
        if (!LayoutUtility::TakesPartInLayout(child->gameObject())) continue;
        if (auto* rt = child->gameObject().GetComponent<RectTransform>()) children_.push_back(rt);
    }
}

void LayoutGroup::CalculateLayoutInput(int axis) {
    GatherChildren();
    SetLayoutInputForAxis(PaddingTotal(axis), PaddingTotal(axis), 0.0f, axis);
}

void LayoutGroup::SetLayout(int, const Rect&) {}

float LayoutGroup::PaddingTotal(int axis) const {
    return static_cast<float>(axis == 0 ? paddingLeft + paddingRight : paddingTop + paddingBottom);
}

float LayoutGroup::PaddingStart(int axis) const { return static_cast<float>(axis == 0 ? paddingLeft : paddingTop); }

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalAlignment(childAlignment) : VerticalAlignment(childAlignment);
}

float LayoutGroup::StartOffset(int axis, float requiredSpace, float available) const {
    // With 100 available, padding of 10 on both sides and content of 40, the surplus is 40; an
    // alignment of 0.5 gives 10 + 20 = 30.
    const float surplus = available - (requiredSpace + PaddingTotal(axis));
    return PaddingStart(axis) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    sizes_[axis] = LayoutSizes{min, preferred < min ? min : preferred, flexible};
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor) {
    // Both anchors go to the top left on both axes, but size and position change only along the
    // given one.
    child.anchorMin = Vec2(0.0f, 1.0f);
    child.anchorMax = Vec2(0.0f, 1.0f);
    child.sizeDelta[axis] = size;
    // The position is that of the pivot, and y points up, hence the minus signs. With pos 10, size
    // 40, pivot 0.5 and scale 1, x becomes 30 and y becomes -30.
    child.anchoredPosition[axis] = axis == 0 ? pos + size * child.pivot[axis] * scaleFactor
                                             : -pos - size * (1.0f - child.pivot[axis]) * scaleFactor;
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor) {
    SetChildAlongAxis(child, axis, pos, child.sizeDelta[axis], scaleFactor);
}

}  // namespace eng
