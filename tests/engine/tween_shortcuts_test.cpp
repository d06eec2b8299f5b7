/*
 * Checks the ready-made tweens for transforms: moves, rotations, scales, punches and shakes. The
 * fixture places a child under an offset parent, so a mix-up of world and local space shows in the
 * numbers. Each test starts one or more shortcuts, runs frames for their duration and compares the
 * transform with the target or the starting pose. The rest covers killing them, destroying their
 * object and passing a null transform.
 */
#include "engine/tween/tween_shortcuts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

class TweenShortcutsTest : public ::testing::Test {
  protected:
    // Declared before the objects because members are initialised in this order: the objects are
    // created in this world, and object needs parent to exist already.
    World world;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* object = GameObject::Create("Knob", parent);
    Transform* t = object->transform();

    void SetUp() override { parent->transform()->SetPosition({10, 0, 0}); }
};

TEST_F(TweenShortcutsTest, MovesEndOnTheirTargetsInWorldOrLocalSpace) {
    tweens::Move(t, {1, 2, 3}, 0.5f);
    world.Frames(30);
    EXPECT_TRUE(t->position() == (Vector3{1, 2, 3}));
    // The parent stands at x = 10, so world x 1 is local x 1 - 10 = -9.
    EXPECT_TRUE(t->localPosition() == (Vector3{-9, 2, 3}));

    tweens::LocalMove(t, {0, 5, 0}, 0.5f);
    world.Frames(30);
    EXPECT_TRUE(t->localPosition() == (Vector3{0, 5, 0}));
    EXPECT_TRUE(t->position() == (Vector3{10, 5, 0}));
}

TEST_F(TweenShortcutsTest, SingleAxisMovesLeaveTheOtherAxesToOthers) {
    // The three tweens overlap and end at different times. If one wrote back a whole position
    // remembered from its start, it would undo the other two: MoveX still runs for 0.5 s after
    // MoveY has ended and must leave y at -4.
    tweens::MoveX(t, 20, 1.0f);
    tweens::MoveY(t, -4, 0.5f);
    tweens::MoveZ(t, 7, 0.25f);
    world.Frames(60);
    EXPECT_TRUE(t->position() == (Vector3{20, -4, 7}));
}

TEST_F(TweenShortcutsTest, RotationsAndScales) {
    tweens::Rotate(t, Quaternion::Euler(0, 90, 0), 0.5f);
    tweens::Scale(t, 2.0f, 0.5f);
    world.Frames(30);
    // Compared by angle with a small tolerance, since rotations built in different ways can differ
    // by rounding.
    EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, 90, 0)), 0.05f);
    EXPECT_TRUE(t->localScale() == (Vector3{2, 2, 2}));

    // Turns the parent so that local and world rotation differ; a tween of the world rotation
    // would fail the check on localRotation.
    parent->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    tweens::LocalRotate(t, Vector3{0, 0, 45}, 0.5f);
    tweens::Scale(t, Vector3{1, 3, 1}, 0.5f);
    world.Frames(30);
    EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 0, 45)), 0.05f);
    EXPECT_TRUE(t->localScale() == (Vector3{1, 3, 1}));
}

// The tween has to interpolate the angles themselves. As orientations, 0 and 360 degrees are the
// same, so a blend between the two rotations would not move at all.
TEST_F(TweenShortcutsTest, EulerRotationTurnsBeyondAFullCircle) {
    // A relative spin of 360 degrees: half-way it faces backwards, at the end forwards again.
    tweens::Rotate(t, Vector3{0, 360, 0}, 1.0f)->SetRelative()->SetEase(Ease::Linear);
    world.Frames(30);
    EXPECT_NEAR(Quaternion::Angle(t->rotation(), Quaternion::identity()), 180.0f, 0.1f);
    world.Frames(30);
    EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::identity()), 0.05f);
    EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(TweenShortcutsTest, KillByTransformOrByGameObjectEndsThem) {
    // The shortcuts are found through the transform and through the object that owns it. Each pass
    // makes new tweens, since the pass before has ended its own.
    for (Object* killer : {static_cast<Object*>(t), static_cast<Object*>(object)}) {
        tweens::Move(t, {0, 9, 0}, 1.0f);
        tweens::Scale(t, 0.5f, 1.0f);
        EXPECT_TRUE(Tweens::IsTweening(t));
        EXPECT_TRUE(Tweens::IsTweening(object));
        EXPECT_EQ(Tweens::Kill(killer), 2);
        EXPECT_FALSE(Tweens::IsTweening(t));
    }
}

TEST_F(TweenShortcutsTest, DestroyingTheObjectEndsItsShortcutTweens) {
    tweens::Move(t, {0, 9, 0}, 1.0f);
    world.Frames(5);
    Destroy(object);
    world.Frame(1.0 / 60);  // the setter never runs on the destroyed transform
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenShortcutsTest, PunchAndShakeSwingAwayAndSettleExactlyWhereTheyStarted) {
    t->SetLocalPosition({1, 1, 1});
    tweens::PunchPosition(t, {0, 2, 0}, 0.5f, 4, 0.5f);
    float highest = 1, lowest = 1;
    // Samples each of the 30 frames, because the extremes lie in the middle of the punch and
    // cannot be seen at its end.
    for (int i = 0; i < 30; ++i) {
        world.Frame(1.0 / 60);
        highest = std::fmax(highest, t->localPosition().y);
        lowest = std::fmin(lowest, t->localPosition().y);
    }
    EXPECT_GT(highest, 2.0f);
    EXPECT_LT(lowest, 1.0f);  // swings back past the start...
    EXPECT_GT(lowest, 0.0f);  // ...by half as much (elasticity 0.5); at 1 it would reach -0.25
    // Exact equality, so repeated punches cannot make the object drift.
    EXPECT_EQ(t->localPosition().y, 1.0f);

    tweens::PunchScale(t, {1, 1, 1}, 0.5f);
    world.Frames(30);
    EXPECT_TRUE(t->localScale() == Vector3::one());

    Vector3 strength{0.5f, 0.2f, 0.0f};
    tweens::ShakePosition(t, 1.0f, strength, 20);
    float moved = 0;
    for (int i = 0; i < 60; ++i) {
        world.Frame(1.0 / 60);
        Vector3 d = t->localPosition() - Vector3{1, 1, 1};
        // Strength limits each axis separately. The small margin absorbs rounding from subtracting
        // the base position, while the axis with strength 0 must not move at all.
        EXPECT_LE(std::fabs(d.x), strength.x + 1e-5f);
        EXPECT_LE(std::fabs(d.y), strength.y + 1e-5f);
        EXPECT_EQ(d.z, 0.0f);
        moved = std::fmax(moved, d.magnitude());
    }
    // Without this, a shake that never moved anything would pass the limits above.
    EXPECT_GT(moved, 0.05f);
    EXPECT_TRUE(t->localPosition() == (Vector3{1, 1, 1}));
}

TEST_F(TweenShortcutsTest, NullTransformIsAnErrorAndTheChainStillRuns) {
    LogCapture log;
    // The shortcut returns an ended tween instead of null, so chained settings still have
    // something to act on. They must add no errors, which the count of one below checks.
    Tween* inert = tweens::Move(nullptr, {1, 1, 1}, 1.0f)->SetLoops(2)->SetId("x");
    EXPECT_FALSE(inert->IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "tweens::Move: the transform is null"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
