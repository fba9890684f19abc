#pragma once
// Children in one column, top to bottom.
#include "engine/components/HorizontalOrVerticalLayoutGroup.h"

namespace eng {

class VerticalLayoutGroup : public ComponentOf<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    static constexpr const char* kTypeName = "VerticalLayoutGroup";
    static void Describe(Fields<VerticalLayoutGroup>&) {}

protected:
    bool isVertical() const override { return true; }
};

}  // namespace eng
