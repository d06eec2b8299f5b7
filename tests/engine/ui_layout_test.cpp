/*
 * Checks where the horizontal, vertical and grid layout groups put their children. Each test adds
 * a group to the same 600 x 200 parent, fills it with panels, runs the layout and compares
 * rectangles measured from the parent's top-left corner. Most of the checks call LayoutNow
 * directly; the last test runs whole frames instead, to see nested groups settle in the right
 * order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/vertical_layout_group.h"
#include "ui_fixture.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

class LayoutTest : public UiFixture {
  protected:
    // 600 x 200 with its bottom-left corner at canvas (100, 100).
    RectTransform* parent = Panel("Group", root(), {400, 200}, {600, 200});

    // The hidden extra child is not in the returned list. Being last, it would go unnoticed in a
    // left-aligned row; the centred, right-aligned and controlled rows are the ones that would
    // shift if it were counted.
    std::vector<RectTransform*> Children(int n, Vector2 size) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(Panel("Item", parent->gameObject(), {0, 0}, size));
        // an inactive child takes no place
        Panel("Hidden", parent->gameObject(), {0, 0}, size)->gameObject()->SetActive(false);
        return out;
    }
    // x from the parent's left edge, y from its top edge (layouts fill downwards).
    static Rect FromTopLeft(const RectTransform* rt) {
        auto c = rt->GetWorldCorners();
        // 100 is the parent's left edge and 300 its top edge (100 + 200), so these numbers must
        // change with the parent's placement. A child whose top-left corner is at canvas (110,
        // 295) comes out at (10, 5).
        return {c[1].x - 100.0f, 300.0f - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
    }
};

void ExpectRect(const Rect& actual, Rect expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

TEST_F(LayoutTest, HorizontalPlacesChildrenInARow) {
    auto* group = parent->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom: a row at the upper left starts at (10, 5), and one at
    // the lower right ends at 600 - 20 = 580 and 200 - 15 = 185.
    group->padding = {10, 20, 5, 15};  // inner 570 x 180
    group->spacing = 10;
    std::vector<RectTransform*> items = Children(3, {100, 50});
    // One x for each child, then the y and size they share. Centred: x is 10 + (570 - 320) / 2 =
    // 135 and y is 5 + (180 - 50) / 2 = 70. Controlled: each width is (570 - 20) / 3 = 183.3333,
    // so the second child starts at 10 + 183.3333 + 10.
    struct Case {
        const char* name;
        TextAnchor alignment;
        bool controlWidth, controlHeight;
        float x[3];
        float y, width, height;
    };
    // clang-format off
    const Case cases[] = {
        {"upper left", TextAnchor::UpperLeft, false, false, {10, 120, 230}, 5, 100, 50},
        // the 320-long row centred in 570, each child centred in 180
        {"middle centre", TextAnchor::MiddleCenter, false, false, {135, 245, 355}, 70, 100, 50},
        {"lower right", TextAnchor::LowerRight, false, false, {260, 370, 480}, 135, 100, 50},
        // controlled: the three share 570 less two gaps, and fill the height
        {"controlled", TextAnchor::UpperLeft, true, true, {10, 203.3333f, 396.6667f}, 5, 183.3333f, 180},
    };
    // clang-format on
    for (const Case& c : cases) {
        group->childAlignment = c.alignment;
        group->childControlWidth = c.controlWidth;
        group->childControlHeight = c.controlHeight;
        for (RectTransform* item : items)
            item->SetSizeDelta({100, 50});  // undo the last row's control
        group->LayoutNow();
        for (int i = 0; i < 3; ++i)
            ExpectRect(FromTopLeft(items[i]), {c.x[i], c.y, c.width, c.height}, c.name);
    }
}

TEST_F(LayoutTest, VerticalPlacesChildrenInAColumn) {
    auto* group = parent->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->childAlignment = TextAnchor::UpperCenter;
    std::vector<RectTransform*> items = Children(2, {100, 50});
    group->LayoutNow();
    ExpectRect(FromTopLeft(items[0]), {250, 0, 100, 50}, "first");
    ExpectRect(FromTopLeft(items[1]), {250, 60, 100, 50}, "second");
}

TEST_F(LayoutTest, GridFillsCells) {
    auto* grid = parent->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    // The children's own 30 x 30 must not survive: the grid gives each one the cell size.
    std::vector<RectTransform*> items = Children(7, {30, 30});
    struct Placed {
        int index;
        float x, y;
    };
    // Only the children that show a wrap, a corner or the fill order are listed. From the lower
    // right, child 0 takes the last column and row of the 320 x 170 block, (220, 120), while the
    // block itself stays at the upper left. Columns first, child 5 is in column 5 / 2 = 2, row 1,
    // hence (220, 60).
    struct Case {
        const char* name;
        GridLayoutGroup::Constraint constraint;
        int count;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        TextAnchor alignment;
        std::vector<Placed> expected;
    };
    using C = GridLayoutGroup::Constraint;
    using K = GridLayoutGroup::Corner;
    using A = GridLayoutGroup::Axis;
    // clang-format off
    const Case cases[] = {
        // five 100-wide cells with 10 between fit in 600
        {"flexible", C::Flexible, 0, K::UpperLeft, A::Horizontal, TextAnchor::UpperLeft,
         {{0, 0, 0}, {4, 440, 0}, {5, 0, 60}, {6, 110, 60}}},
        // a 320 x 170 block centred in 600 x 200
        {"three columns centred", C::FixedColumnCount, 3, K::UpperLeft, A::Horizontal, TextAnchor::MiddleCenter,
         {{0, 140, 15}, {4, 250, 75}, {6, 140, 135}}},
        {"from the lower right", C::FixedColumnCount, 3, K::LowerRight, A::Horizontal, TextAnchor::UpperLeft,
         {{0, 220, 120}, {1, 110, 120}, {6, 220, 0}}},
        // columns first, two rows: four columns
        {"two rows, columns first", C::FixedRowCount, 2, K::UpperLeft, A::Vertical, TextAnchor::UpperLeft,
         {{1, 0, 60}, {2, 110, 0}, {5, 220, 60}, {6, 330, 0}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->childAlignment = c.alignment;
        grid->LayoutNow();
        for (const Placed& p : c.expected)
            ExpectRect(FromTopLeft(items[p.index]), {p.x, p.y, 100, 50},
                       std::string(c.name) + " #" + std::to_string(p.index));
    }
}

TEST_F(LayoutTest, TheFramePassLaysOutParentsBeforeChildren) {
    auto* column = parent->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->childControlWidth = column->childControlHeight = true;
    column->spacing = 20;
    std::vector<RectTransform*> rows = Children(2, {10, 10});  // become 600 x 90 each
    std::vector<RectTransform*> cells;
    for (RectTransform* row : rows) {
        auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        h->childControlWidth = h->childControlHeight = true;
        for (int i = 0; i < 2; ++i)
            cells.push_back(Panel("Cell", row->gameObject(), {0, 0}, {1, 1}));
    }
    // A single frame has to be enough. The column makes each row (200 - 20) / 2 = 90 tall and 600
    // wide; if the rows were laid out before it, their cells would still be sized from the old 10
    // x 10.
    world.Frame(1.0 / 60);
    ExpectRect(FromTopLeft(cells[0]), {0, 0, 300, 90}, "row 1 cell 1");
    ExpectRect(FromTopLeft(cells[3]), {300, 110, 300, 90}, "row 2 cell 2");

    rows[0]->gameObject()->SetActive(false);  // the second row moves up on the next frame
    world.Frame(1.0 / 60);
    // The remaining row takes the whole height, with no gap kept for the hidden one.
    ExpectRect(FromTopLeft(cells[3]), {300, 0, 300, 200}, "after hiding row 1");
    // the mirrored Transform follows the layout too
    Vector3 p = cells[3]->transform()->position();
    // The cell's centre: 300 + 150 from the parent's left edge at 100, and half of 200 above its
    // bottom edge at 100.
    EXPECT_NEAR(p.x, 100 + 450, 1e-3f);
    EXPECT_NEAR(p.y, 200, 1e-3f);
}

}  // namespace
