// The Transform mirrors of a UI tree stay current through the setters alone,
// between UI passes, wherever in the tree the change is made.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui_fixture.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

// Compares two sources for the same position: the one stored in each element's Transform and the
// one its frame gives. The tree mixes stretched, scaled, turned and nested parts, because a change
// in one element can move others whose own values were never touched.
class RectMirrorTest : public UiFixture {
  protected:
    // Canvas > Bar (stretched) > Fill (stretched, scaled, turned) > Knob
    //        > Marker (no RectTransform) > Label
    //        > Inner (a nested canvas) > Badge
    RectTransform* bar = Panel("Bar", root(), {540, 200}, {600, 40});
    // Each object needs its parent to exist already, so the declaration order follows the tree
    // from the top down.
    RectTransform* fill = RectTransform::Create("Fill", bar->gameObject());
    RectTransform* knob = Panel("Knob", fill->gameObject(), {0, 20}, {30, 30});
    GameObject* marker = GameObject::Create("Marker", bar->gameObject());
    RectTransform* label = RectTransform::Create("Label", marker);
    RectTransform* inner = RectTransform::Create("Inner", root());
    RectTransform* badge = Panel("Badge", inner->gameObject(), {10, 10}, {20, 20});

    void SetUp() override {
        fill->SetAnchors({0, 0}, {0.5f, 1});
        fill->SetSizeDelta({-10, -4});
        fill->SetPivot({0, 0.5f});
        // With a scale and a turn on the fill, the knob below it is also checked under a parent
        // that is not upright or at unit size.
        fill->transform()->SetLocalScale({1.5f, 0.5f, 1});
        fill->transform()->SetLocalEulerAngles({0, 0, 20});
        marker->transform()->SetLocalPosition({40, -8, 0});
        label->SetAnchors({0.25f, 0}, {0.75f, 1});
        label->SetSizeDelta({6, 2});
        inner->gameObject()->AddComponent<Canvas>();
        inner->SetAnchors({0.1f, 0.1f}, {0.4f, 0.3f});
        inner->SetSizeDelta({0, 0});
    }

    // Every element's mirrored position is the one its whole frame gives.
    void ExpectMirrorsCurrent(const std::string& what) {
        // The marker is left out because it has no rectangle to compare with; the label below it
        // stands for that branch.
        for (RectTransform* rt : {bar, fill, knob, label, inner, badge}) {
            Vector3 mirrored = rt->transform()->localPosition();
            Vector2 wanted = rt->frame().localPosition;
            EXPECT_NEAR(mirrored.x, wanted.x, 1e-3f) << what << ": " << rt->gameObject()->name;
            EXPECT_NEAR(mirrored.y, wanted.y, 1e-3f) << what << ": " << rt->gameObject()->name;
        }
    }
};

// The cases share one tree and are not undone, so each starts from what the earlier ones left, and
// their order matters to the numbers. No frame is run between a change and its check.
TEST_F(RectMirrorTest, EverySetterKeepsTheSubtreeMirrored) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"the bar grows, its stretched fill and the knob on it follow",
         [&] {
             // The fill spans half of the bar less 10, so its width goes from 290 to 440 without a
             // call on the fill itself.
             bar->SetSizeDelta({900, 60});
         }},
        {"the bar moves",
         [&] {
             bar->SetAnchoredPosition({300, 700});
         }},
        {"the bar turns about a new pivot",
         [&] {
             // Children's local positions are measured from the bar's pivot, so they must be
             // renewed although their own values stay the same.
             bar->SetPivot({0, 1});
         }},
        {"a progress fill widens by its anchor",
         [&] {
             fill->SetAnchorMax({0.9f, 1});
         }},
        {"the fill's edges move",
         [&] {
             fill->SetOffsetMax({-2, 8});
         }},
        {"the fill's lower edge moves",
         [&] {
             fill->SetOffsetMin({4, 1});
         }},
        {"the knob is laid out from an edge",
         [&] { knob->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 5, 12); }},
        {"the knob keeps its anchors and resizes",
         [&] { knob->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 18); }},
        {"a label under an object without a rectangle",
         [&] {
             label->SetAnchors({0, 0}, {1, 1});
         }},
        {"a nested canvas resizes",
         [&] {
             // The inner canvas shrinks from 0.3 to 0.2 of the outer width and grows from 0.2 to
             // 0.3 of its height, and the badge inside must follow.
             inner->SetAnchorMin({0.2f, 0});
         }},
        {"the bar is placed anew in one call, its fill and knob follow",
         [&] {
             // The arguments are the two anchors, the anchored position and the size delta: here a
             // bar across the canvas, 40 narrower than it and 80 tall.
             bar->SetPlacement({0, 0}, {1, 0}, {20, 500}, {-40, 80});
         }},
        {"the fill changes anchors only, in one call",
         [&] {
             // Passing the current position and size back leaves the anchors as the one
             // difference.
             fill->SetPlacement({0.1f, 0}, {0.6f, 1}, fill->anchoredPosition(), fill->sizeDelta());
         }},
        {"the knob only moves, in one call",
         [&] {
             knob->SetPlacement(knob->anchorMin(), knob->anchorMax(), {12, 4}, knob->sizeDelta());
         }},
        {"the badge moves to a canvas point",
         [&] {
             badge->SetPosition({300, 400});
         }},
    };
    ExpectMirrorsCurrent("as built");
    for (const Case& c : cases) {
        // Checking after each single change lets a failure name the change that caused it.
        c.change();
        ExpectMirrorsCurrent(c.what);
    }
}

TEST_F(RectMirrorTest, ANewScreenSizeMovesStretchedElements) {
    // No element's own values change here. The inner canvas is anchored to fractions of the root
    // canvas, so its position depends on the new size.
    UiSystem::Get().SetScreenSize({540, 960});
    ExpectMirrorsCurrent("half the screen");
    UiSystem::Get().SetScreenSize({2160, 1920});
    ExpectMirrorsCurrent("a wide screen");
}

// A setter deep in a tall tree (more levels than the placement walk keeps on
// its stack) mirrors from the canvas down, as the UI pass would.
TEST_F(UiFixture, ASetterDeepInATallTreeKeepsItsMirrorCurrent) {
    std::vector<RectTransform*> chain;
    GameObject* parent = root();
    for (int depth = 0; depth < 40; ++depth) {
        RectTransform* rt = RectTransform::Create("Level" + std::to_string(depth), parent);
        rt->SetAnchors({0.05f, 0.1f}, {0.95f, 0.9f});
        rt->SetSizeDelta({-4, -2});
        // With centred pivots each level would sit on its parent's pivot whatever the size. Here
        // the anchor point is at 0.05 + 0.25 * 0.9 = 0.275 of the parent's width, 0.025 away from
        // the parent's pivot, so an outdated size higher up shows as a wrong position.
        rt->SetPivot({0.25f, 0.75f});
        chain.push_back(rt);
        parent = rt->gameObject();
    }
    // The deepest level, 39, comes first, then one near it and one near the top. The whole chain
    // is compared each time, above and below the level that moved.
    for (size_t leaf : {chain.size() - 1, size_t{30}, size_t{3}}) {
        chain[leaf]->SetAnchoredPosition({7.0f + static_cast<float>(leaf), -3.0f});
        for (RectTransform* rt : chain) {
            const Vector3 mirrored = rt->transform()->localPosition();
            const Vector2 wanted = rt->frame().localPosition;
            EXPECT_NEAR(mirrored.x, wanted.x, 1e-3f) << rt->gameObject()->name;
            EXPECT_NEAR(mirrored.y, wanted.y, 1e-3f) << rt->gameObject()->name;
        }
    }
}

}  // namespace
