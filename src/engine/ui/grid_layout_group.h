#pragma once
// Children in a grid of equal cells, each child sized to the cell. Cells fill
// along startAxis from startCorner; the block of cells in use is placed in the
// inner rectangle by childAlignment.
#include "engine/ui/layout_group.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };  // fill rows first, or columns first
    enum class Constraint {
        Flexible,          // as many columns (rows) as fit the inner width (height)
        FixedColumnCount,  // constraintCount columns
        FixedRowCount,     // constraintCount rows
    };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // at least 1

    void Arrange(Vector2 size) override;

    // Columns and rows the grid uses for `childCount` children in `size`.
    struct Shape {
        int columns = 1, rows = 1;
        int cellsPerMainAxis = 1;  // along startAxis
    };
    Shape ShapeFor(int childCount, Vector2 size) const;
};

}  // namespace engine
