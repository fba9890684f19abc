#pragma once
// Children in a grid of equal cells, filled row by row (or column by column) from
// the start corner. The number of columns follows the group's width unless fixed.
#include <cstdint>

#include "engine/components/LayoutGroup.h"

namespace eng {

enum class GridCorner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis : int32_t { Horizontal = 0, Vertical = 1 };
enum class GridConstraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public ComponentOf<GridLayoutGroup, LayoutGroup> {
public:
    static constexpr const char* kTypeName = "GridLayoutGroup";
    static void Describe(Fields<GridLayoutGroup>& f);

    Vec2 cellSize{100.0f, 100.0f};  // canvas units
    Vec2 spacing{0.0f, 0.0f};       // canvas units between cells
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;  // fill rows first
    GridConstraint constraint = GridConstraint::Flexible;
    int32_t constraintCount = 2;  // columns or rows when fixed

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis, const Rect& rect) override;

private:
    int CellsThatFit(int axis, float available) const;
};

}  // namespace eng
