#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/canvas_scaler.h"
#include "ui_fixture.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class RectTransformTest : public UiFixture {
  protected:
    // A 400 x 200 parent whose bottom-left corner is at canvas (100, 300).
    RectTransform* parent = Panel("Parent", root(), {300, 400}, {400, 200});
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector2 size;       // expected rect size
        Vector2 canvasMin;  // expected bottom-left corner in canvas space
    };
    // clang-format off
    const Case cases[] = {
        {"centre point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {50, 20}, {275, 390}},
        {"centre anchor, offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -30}, {50, 20}, {50, 20}, {285, 360}},
        // the pivot is what anchoredPosition places
        {"bottom-left anchor, pivot at corner", {0, 0}, {0, 0}, {0, 0}, {5, 7}, {50, 20}, {50, 20}, {105, 307}},
        {"top-right anchor, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 20}, {50, 20}, {445, 475}},
        // stretch: sizeDelta is added to the anchored span, so -20 insets by 10 each side
        {"full stretch inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {380, 180}, {110, 310}},
        {"full stretch, pivot off centre", {0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0}, {400, 200}, {100, 300}},
        // a top bar: stretched across, 40 tall, hanging from the top edge
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {400, 40}, {100, 460}},
        // anchors spanning the right half with a pivot at its left edge
        {"right half", {0.5f, 0}, {1, 1}, {0, 0.5f}, {4, 0}, {-4, 0}, {196, 200}, {304, 300}},
    };
    // clang-format on
    for (const Case& c : cases) {
        RectTransform* rt = RectTransform::Create(c.name, parent->gameObject());
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        Rect local = rt->rect();
        ExpectNear(local.size(), c.size, c.name);
        ExpectNear(local.min(), {-c.pivot.x * c.size.x, -c.pivot.y * c.size.y}, c.name);
        auto corners = rt->GetWorldCorners();
        ExpectNear(corners[0], c.canvasMin, c.name);
        ExpectNear(corners[2], c.canvasMin + c.size, c.name);
        // the Transform mirrors the pivot, so its world position is in canvas space
        Vector3 p = rt->transform()->position();
        ExpectNear({p.x, p.y}, c.canvasMin + Vector2::Scale(c.pivot, c.size), c.name);
    }
}

TEST_F(RectTransformTest, RotationAndScaleTurnAroundThePivot) {
    RectTransform* rt =
        Panel("Bar", parent->gameObject(), {200, 100}, {100, 20});  // centred in the parent
    rt->SetPivot({0, 0.5f});  // its left end, now at the parent's centre (300, 400)
    rt->SetAnchoredPosition({200, 100});
    rt->transform()->SetLocalEulerAngles({0, 0, 90});
    auto corners = rt->GetWorldCorners();
    // turned a quarter anticlockwise about the left end: the bar points up
    ExpectNear(corners[0], {310, 400}, "bottom-left");
    ExpectNear(corners[2], {290, 500}, "top-right");

    rt->transform()->SetLocalEulerAngles({0, 0, 0});
    rt->transform()->SetLocalScale({2, 0.5f, 1});
    corners = rt->GetWorldCorners();
    ExpectNear(corners[0], {300, 395}, "scaled bottom-left");
    ExpectNear(corners[2], {500, 405}, "scaled top-right");
    ExpectNear(rt->canvasCenter(), {400, 400}, "scaled centre");
}

TEST_F(RectTransformTest, ParentEdgeAndSizeHelpers) {
    RectTransform* rt = RectTransform::Create("Child", parent->gameObject());
    rt->SetPivot({0.25f, 0.5f});
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 60);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 30);
    auto corners = rt->GetWorldCorners();
    ExpectNear(corners[0], {110, 450}, "left/top inset");
    ExpectNear(corners[2], {170, 480}, "left/top inset");

    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 5, 40);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 0, 10);
    corners = rt->GetWorldCorners();
    ExpectNear(corners[0], {455, 300}, "right/bottom inset");
    ExpectNear(corners[2], {495, 310}, "right/bottom inset");

    // stretched across: asking for 100 wide makes sizeDelta 100 - 400
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt->sizeDelta().x, -300, 1e-3f);
    EXPECT_NEAR(rt->rect().width, 100, 1e-3f);
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentResizes) {
    RectTransform* fill = RectTransform::Create("Fill", parent->gameObject());
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetSizeDelta({0, 0});
    RectTransform* dot =
        Panel("Dot", fill->gameObject(), {0, 0}, {4, 4});  // at the fill's bottom-left
    parent->SetSizeDelta({800, 200});                      // grows to both sides about its centre
    ExpectNear(fill->GetWorldCorners()[0], {-100, 300}, "stretched child");
    Vector3 p = dot->transform()->position();
    ExpectNear({p.x, p.y}, {-100, 300}, "grandchild's mirrored position");
}

TEST_F(RectTransformTest, SetPositionMovesThePivotToACanvasPoint) {
    parent->transform()->SetLocalScale({2, 2, 1});
    RectTransform* rt = Panel("Child", parent->gameObject(), {0, 0}, {10, 10});
    rt->SetPosition({620, 130});
    ExpectNear(rt->position(), {620, 130}, "pivot");
    // in the parent's unscaled units, relative to its bottom-left corner (which
    // the scale moved to (-100, 200))
    ExpectNear(rt->anchoredPosition(), {360, -35}, "anchored position");

    // outside any canvas too (a template built before it is placed)
    RectTransform* loose = RectTransform::Create("Template");
    RectTransform* part = Panel("Part", loose->gameObject(), {0, 0}, {10, 10});
    part->SetPosition({30, 40});
    ExpectNear(part->position(), {30, 40}, "pivot outside a canvas");
}

TEST_F(RectTransformTest, ScreenRectUsesTheScaleForThatScreen) {
    canvas->gameObject()->AddComponent<CanvasScaler>();  // reference 1080 x 1920, match width
    RectTransform* rt = Panel("Box", root(), {540, 960}, {200, 100});
    Rect onHalf = rt->ScreenRect({540, 960});
    ExpectNear(onHalf.min(), {220, 455}, "half-size screen");
    ExpectNear(onHalf.size(), {100, 50}, "half-size screen");
    Rect onFull = rt->ScreenRect({1080, 1920});
    ExpectNear(onFull.min(), {440, 910}, "reference screen");

    // a wider screen (match width) grows the factor; the canvas stays 1080 wide
    UiSystem::Get().SetScreenSize({2160, 3000});
    ExpectNear(canvas->size(), {1080, 1500}, "canvas units");
    Vector2 local;
    ASSERT_TRUE(rt->ScreenPointToLocal({1080, 1500 * 2 - 960 * 2}, local));
    ExpectNear(local, {0, 0}, "screen centre of the box");
}

}  // namespace
