/*
 * Lays children out in a row or a column, one axis at a time. CalculateLayoutInput gathers them
 * and stores the group's minimum, preferred and flexible totals, and SetLayout divides the real
 * size using those totals, so it must run after it for the same axis. Both get child sizes from
 * ChildSizes and ScaleFactor, which keeps the measured and the placed sizes in agreement.
 */
#include "engine/components/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/components/RectTransform.h"

namespace eng {

void HorizontalOrVerticalLayoutGroup::Describe(Fields<HorizontalOrVerticalLayoutGroup>& f) {
    using G = HorizontalOrVerticalLayoutGroup;
    f("spacing", &G::spacing)("childForceExpandWidth", &G::childForceExpandWidth)(
        "childForceExpandHeight", &G::childForceExpandHeight)("childControlWidth", &G::childControlWidth)(
        "childControlHeight", &G::childControlHeight)("childScaleWidth", &G::childScaleWidth)(
        "childScaleHeight", &G::childScaleHeight);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    LayoutSizes s;
    if (control) {
        s = LayoutUtility::GetSizes(child, axis);
    } else {
        // An uncontrolled child can't be squeezed, so its own size is both minimum and preferred.
        s.min = s.preferred = child.sizeDelta[axis];
        s.flexible = 0.0f;
    }
    // Forced expansion raises a flexible size below 1 to 1 and keeps a larger one, so such a child
    // still gets a bigger share.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

float HorizontalOrVerticalLayoutGroup::ScaleFactor(const RectTransform& child, int axis) const {
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    return useScale ? child.transform().localScale()[axis] : 1.0f;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    GatherChildren();
    const float padding = PaddingTotal(axis);
    // True for the width of a column and the height of a row, where the largest child decides;
    // along the other axis the sizes add up.
    const bool across = isVertical() != (axis == 1);  // children side by side along this axis?
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
    for (RectTransform* child : rectChildren()) {
        LayoutSizes s = ChildSizes(*child, axis);
        const float k = ScaleFactor(*child, axis);
        s.min *= k, s.preferred *= k, s.flexible *= k;
        if (across) {
            totalMin = std::max(s.min + padding, totalMin);
            totalPreferred = std::max(s.preferred + padding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing;
            totalPreferred += s.preferred + spacing;
            totalFlexible += s.flexible;
        }
    }
    // The loop adds a gap after the last child too, which is taken back here; an empty group added
    // none.
    if (!across && !rectChildren().empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis, const Rect& rect) {
    const float size = axis == 0 ? rect.width : rect.height;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool across = isVertical() != (axis == 1);
    if (across) {
        const float inner = size - PaddingTotal(axis);
        for (RectTransform* child : rectChildren()) {
            const LayoutSizes s = ChildSizes(*child, axis);
            const float k = ScaleFactor(*child, axis);
            // With 180 units inside the padding, a child with minimum 50 and preferred 100 gets
            // 100, or 180 if it is flexible. A child whose minimum exceeds the inner size keeps
            // the minimum and sticks out.
            const float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0.0f ? size : s.preferred));
            const float start = StartOffset(axis, required * k, size);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required, k);
            } else {
                // The child keeps its size and is aligned inside its slot: 100 units in a slot of
                // 180 at alignment 0.5 move by 40.
                const float offsetInCell = (required - child->sizeDelta[axis]) * alignment;
                SetChildPositionAlongAxis(*child, axis, start + offsetInCell, k);
            }
        }
        return;
    }
    const LayoutSizes& total = sizes(axis);
    float pos = PaddingStart(axis);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - total.preferred;
    if (surplus > 0.0f) {
        // With no flexible child the spare space can't be shared, so the whole block is aligned
        // instead. The stored total includes padding, which is subtracted to leave the size of the
        // children and gaps.
        if (total.flexible == 0.0f) pos = StartOffset(axis, total.preferred - PaddingTotal(axis), size);
        else flexibleMultiplier = surplus / total.flexible;
    }
    float minMaxLerp = 0.0f;
    // Minimum 100 and preferred 200 in a size of 150 give 0.5, so children end halfway between
    // their two sizes. Below the minimum the factor stays 0 and the children overflow. Equal
    // totals would divide by zero.
    if (total.min != total.preferred) minMaxLerp = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
    for (RectTransform* child : rectChildren()) {
        const LayoutSizes s = ChildSizes(*child, axis);
        const float k = ScaleFactor(*child, axis);
        const float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize, k);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta[axis]) * alignment;
            SetChildPositionAlongAxis(*child, axis, pos + offsetInCell, k);
        }
        // Sizes are scaled here just as the totals were, flexible shares included, so the children
        // and gaps together use up the surplus.
        pos += childSize * k + spacing;
    }
}

}  // namespace eng
