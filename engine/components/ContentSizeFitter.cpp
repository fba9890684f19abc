/*
 * Resizes an element along one axis to the minimum or preferred size that LayoutUtility reports
 * for it, and leaves an unconstrained axis alone.
 */
#include "engine/components/ContentSizeFitter.h"

#include "engine/components/LayoutUtility.h"
#include "engine/components/RectTransform.h"

namespace eng {

void ContentSizeFitter::Describe(Fields<ContentSizeFitter>& f) {
    f("horizontalFit", &ContentSizeFitter::horizontalFit)("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::SetLayout(int axis, RectTransform& element, const Rect& parentRect) const {
    const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) return;
    const LayoutSizes s = LayoutUtility::GetSizes(element, axis);
    // The cast needs RectAxis to number its values like `axis`, with 0 for width and 1 for height.
    element.SetSizeWithCurrentAnchors(static_cast<RectAxis>(axis), fit == FitMode::MinSize ? s.min : s.preferred,
                                      parentRect);
}

}  // namespace eng
