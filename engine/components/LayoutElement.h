#pragma once
// Sizes an element asks of the layout group it sits in; a negative value leaves
// that size to the element's content.
#include "engine/Object.h"

namespace eng {

class LayoutElement : public ComponentOf<LayoutElement> {
public:
    static constexpr const char* kTypeName = "LayoutElement";
    static void Describe(Fields<LayoutElement>& f);

    bool ignoreLayout = false;  // the group neither places nor counts this element
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;  // share of the space left over
    float flexibleHeight = -1.0f;
};

}  // namespace eng
