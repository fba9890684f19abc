#pragma once
// Sizes its own element to what its content asks for (the sizes of its layout
// group, text or sprite), such as a list content that grows with its rows.
#include <cstdint>

#include "engine/Object.h"

namespace eng {

class RectTransform;

enum class FitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public ComponentOf<ContentSizeFitter> {
public:
    static constexpr const char* kTypeName = "ContentSizeFitter";
    static void Describe(Fields<ContentSizeFitter>& f);

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Called by the layout pass with the rectangle of the element's parent.
    void SetLayout(int axis, RectTransform& element, const Rect& parentRect) const;
};

}  // namespace eng
