/*
 * Turns a child count and a rectangle into a grid, then writes each child's cell into its
 * RectTransform. Arrange takes the active children from LayoutChildren, and ShapeFor settles how
 * many columns and rows are in use. That shape gives the size of the block to align and the
 * divisor that maps a child's index to its cell. Nothing is cached between passes, so a change to
 * the fields takes effect at the next Arrange.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// Cells of `cell` with `gap` between them that fit in `length`; at least one.
int Fit(float length, float cell, float gap) {
    // A step of zero or less has no meaningful quotient, so a very large count stands for "no
    // limit"; ShapeFor clamps the used cells to the child count.
    if (cell + gap <= 0.0f) return 1 << 20;
    // n cells need only n - 1 gaps, so one gap is added to the length first: 320 with cells of 100
    // and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit from rounding down to one
    // cell fewer.
    return std::max(1, static_cast<int>(std::floor((length + gap + 0.001f) / (cell + gap))));
}
}  // namespace

GridLayoutGroup::Shape GridLayoutGroup::ShapeFor(int n, Vector2 size) const {
    Shape s;
    // Returning here keeps the clamps below valid, as their upper bound must be at least 1.
    if (n <= 0) return s;
    // A count below 1 would make CeilDiv divide by zero.
    int fixed = std::max(1, constraintCount);
    int columns = 1, rows = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = fixed;
            rows = CeilDiv(n, columns);
            break;
        case Constraint::FixedRowCount:
            rows = fixed;
            columns = CeilDiv(n, rows);
            break;
        case Constraint::Flexible:
            columns = Fit(size.x - padding.horizontal(), cellSize.x, spacing.x);
            rows = Fit(size.y - padding.vertical(), cellSize.y, spacing.y);
            break;
    }
    if (startAxis == Axis::Horizontal) {
        // Left unclamped, unlike the used columns: with room for 5 and 2 children, columns is 2
        // but the fill still wraps at 5.
        s.cellsPerMainAxis = columns;
        s.columns = std::clamp(columns, 1, n);
        s.rows = constraint == Constraint::Flexible ? CeilDiv(n, columns)
                                                    : std::clamp(rows, 1, CeilDiv(n, columns));
    } else {
        s.cellsPerMainAxis = rows;
        s.rows = std::clamp(rows, 1, n);
        // Filling by columns can leave fixed columns empty: 4 children with 3 fixed columns give 2
        // rows, so 2 columns are used and aligned.
        s.columns = constraint == Constraint::Flexible ? CeilDiv(n, rows)
                                                       : std::clamp(columns, 1, CeilDiv(n, rows));
    }
    return s;
}

void GridLayoutGroup::Arrange(Vector2 size) {
    std::vector<Child> children = LayoutChildren(size);
    if (children.empty()) return;
    Shape shape = ShapeFor(static_cast<int>(children.size()), size);

    // The block of used cells, aligned inside the padded rectangle.
    Vector2 block{shape.columns * cellSize.x + (shape.columns - 1) * spacing.x,
                  shape.rows * cellSize.y + (shape.rows - 1) * spacing.y};
    // The fraction shares out the free width: 40 left over at 0.5 starts the block 20 past the
    // padding. A block wider than the inner rectangle makes this negative and overhangs.
    float left = padding.left +
                 (size.x - padding.horizontal() - block.x) * HorizontalFraction(childAlignment);
    float top = padding.top +
                (size.y - padding.vertical() - block.y) * VerticalFractionFromTop(childAlignment);
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

    for (size_t i = 0; i < children.size(); ++i) {
        int index = static_cast<int>(i);
        // With 3 cells per line, index 5 lands in column 2, row 1 when rows fill first, and in
        // column 1, row 2 when columns do.
        int column = startAxis == Axis::Horizontal ? index % shape.cellsPerMainAxis
                                                   : index / shape.cellsPerMainAxis;
        int row = startAxis == Axis::Horizontal ? index / shape.cellsPerMainAxis
                                                : index % shape.cellsPerMainAxis;
        // Mirrors within the used columns, so the block itself stays where childAlignment put it.
        if (fromRight) column = shape.columns - 1 - column;
        if (fromBottom) row = shape.rows - 1 - row;
        children[i].rect->SetInsetAndSizeFromParentEdge(
            RectTransform::Edge::Left, left + column * (cellSize.x + spacing.x), cellSize.x);
        children[i].rect->SetInsetAndSizeFromParentEdge(
            RectTransform::Edge::Top, top + row * (cellSize.y + spacing.y), cellSize.y);
    }
}

}  // namespace engine
