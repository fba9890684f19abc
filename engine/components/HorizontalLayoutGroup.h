#pragma once
// Children in one row, left to right.
#include "engine/components/HorizontalOrVerticalLayoutGroup.h"

namespace eng {

class HorizontalLayoutGroup : public ComponentOf<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    static constexpr const char* kTypeName = "HorizontalLayoutGroup";
    static void Describe(Fields<HorizontalLayoutGroup>&) {}

protected:
    bool isVertical() const override { return false; }
};

}  // namespace eng
