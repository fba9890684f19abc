/*
 * Measures and places children in a grid of equal cells. CalculateLayoutInput gathers the children
 * and reports the group's sizes for one axis, and SetLayout then places the gathered children. The
 * horizontal pass has to be finished before the vertical one, because a flexible grid derives its
 * row count from the width it was given, and positions are set in the vertical pass.
 */
#include "engine/components/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/components/RectTransform.h"

namespace eng {
namespace {

// Rounds up, so 7 children in lines of 3 need 3 lines. Using the remainder instead of a + b - 1
// avoids overflow when b is INT_MAX, which CellsThatFit can return.
int CeilDiv(int a, int b) { return b <= 0 ? a : a / b + (a % b != 0 ? 1 : 0); }

}  // namespace

void GridLayoutGroup::Describe(Fields<GridLayoutGroup>& f) {
    f("cellSize", &GridLayoutGroup::cellSize)("spacing", &GridLayoutGroup::spacing)(
        "startCorner", &GridLayoutGroup::startCorner)("startAxis", &GridLayoutGroup::startAxis)(
        "constraint", &GridLayoutGroup::constraint)("constraintCount", &GridLayoutGroup::constraintCount);
}

int GridLayoutGroup::CellsThatFit(int axis, float available) const {
    const float step = cellSize[axis] + spacing[axis];
    if (step <= 0.0f) return INT_MAX;
    // n cells have n - 1 gaps, so one extra spacing makes the width divisible by the step: 320
    // units with cells of 100 and gaps of 10 give 330 / 110 = 3. The small addition keeps rounding
    // from losing a cell that fits exactly.
    const float inner = available - PaddingTotal(axis) + spacing[axis] + 0.001f;
    return std::max(1, static_cast<int>(std::floor(inner / step)));
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    GatherChildren();
    const int count = static_cast<int>(rectChildren().size());
    const int fixed = std::max(1, constraintCount);
    auto extent = [&](int cells) {
        return PaddingTotal(axis) + (cellSize[axis] + spacing[axis]) * static_cast<float>(cells) - spacing[axis];
    };
    if (axis == 0) {
        // A flexible grid can shrink to one column and prefers a nearly square shape: 10 children
        // ask for 4 columns.
        int minColumns = 1, preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        if (constraint == GridConstraint::FixedColumnCount) minColumns = preferredColumns = fixed;
        else if (constraint == GridConstraint::FixedRowCount) minColumns = preferredColumns = CeilDiv(count, fixed);
        SetLayoutInputForAxis(extent(minColumns), extent(preferredColumns), 0.0f, 0);
        return;
    }
    int rows;
    if (constraint == GridConstraint::FixedColumnCount) rows = CeilDiv(count, fixed);
    else if (constraint == GridConstraint::FixedRowCount) rows = fixed;
    else {
        const auto* rt = GetComponent<RectTransform>();
        rows = CeilDiv(count, CellsThatFit(0, rt ? rt->size().x : 0.0f));
    }
    SetLayoutInputForAxis(extent(rows), extent(rows), 0.0f, 1);
}

void GridLayoutGroup::SetLayout(int axis, const Rect& rect) {
    const auto& children = rectChildren();
    if (axis == 0) {
        // Sizes first; positions need both axes and are set with the vertical pass.
        for (RectTransform* child : children) {
            SetChildAlongAxis(*child, 0, 0.0f, cellSize.x);
            SetChildAlongAxis(*child, 1, 0.0f, cellSize.y);
        }
        return;
    }
    const int count = static_cast<int>(children.size());
    // The clamps below need an upper bound of at least 1, which an empty group would not give.
    if (count == 0) return;
    const int fixed = std::max(1, constraintCount);
    int columns = 1, rows = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = fixed;
        if (count > columns) rows = CeilDiv(count, columns);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = fixed;
        if (count > rows) columns = CeilDiv(count, rows);
    } else {
        columns = CellsThatFit(0, rect.width);
        rows = CellsThatFit(1, rect.height);
    }
    const bool rowsFirst = startAxis == GridAxis::Horizontal;
    const int perLine = rowsFirst ? columns : rows;
    // Counts the columns that really hold children, so that alignment moves the filled block and
    // not empty cells. With rows first, 2 children in a grid 5 columns wide use 2 columns, and 10
    // children in 4 columns use at most 3 rows.
    const int usedColumns = rowsFirst ? std::clamp(columns, 1, count) : std::clamp(columns, 1, CeilDiv(count, perLine));
    const int usedRows = rowsFirst ? std::clamp(rows, 1, CeilDiv(count, perLine)) : std::clamp(rows, 1, count);
    const Vec2 required(static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
                        static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y);
    const Vec2 start(StartOffset(0, required.x, rect.width), StartOffset(1, required.y, rect.height));
    const int corner = static_cast<int>(startCorner);
    for (int i = 0; i < count; ++i) {
        // With 4 cells per line, child 5 lands in column 1 of row 1.
        int x = rowsFirst ? i % perLine : i / perLine;
        int y = rowsFirst ? i / perLine : i % perLine;
        // Odd corner values lie on the right and values from 2 up at the bottom, so LowerRight (3)
        // mirrors both indices. In 4 used columns, column 1 becomes 2.
        if (corner % 2 == 1) x = usedColumns - 1 - x;
        if (corner / 2 == 1) y = usedRows - 1 - y;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

}  // namespace eng
