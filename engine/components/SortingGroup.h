#pragma once
// Draws an object and everything under it as one unit at one place in the order of
// transparent things; higher orders draw later, on top.
#include <cstdint>

#include "engine/Object.h"

namespace eng {

class SortingGroup : public ComponentOf<SortingGroup> {
public:
    static constexpr const char* kTypeName = "SortingGroup";
    static void Describe(Fields<SortingGroup>& f);

    int32_t sortingOrder = 0;
};

}  // namespace eng
