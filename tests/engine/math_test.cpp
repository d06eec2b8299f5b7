/*
 * Fixes the conventions of the math types that other code relies on: rotation order and
 * handedness, clamping and wrapping, rounding, and random ranges and seeding. The last test
 * combines them in a transform hierarchy, where position, rotation and scale of a parent carry
 * over to its child. Results that pass through rotations are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(QuaternionTest, EulerRotatesZThenXThenY) {
    struct Case {
        Vector3 euler, v, expected;
    } cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw right: forward turns to +x
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // pitch down
        {{0, 0, 90}, Vector3::right(), Vector3::up()},       // roll
        // z first, then x: right rolls to up, then pitching 90 takes up to forward.
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
        // x then y: forward pitches down, yaw leaves straight down alone.
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
    };
    for (const Case& c : cases) ExpectNear(Quaternion::Euler(c.euler) * c.v, c.expected);
}

TEST(QuaternionTest, EulerAnglesRoundTripInZeroTo360) {
    // One case has a negative angle: -30 cannot come back as it went in, since the results must
    // lie in 0 up to but not including 360.
    Vector3 cases[] = {{10, 20, 30}, {-30, 45, 170}, {80, 300, 5}, {0, 180, 0}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Compares the rotations and not the angles, because different Euler triples can describe
        // the same rotation.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), q), 1e-2f);
    }
}

TEST(QuaternionTest, SlerpLookRotationAndInverse) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Slerp(a, b, 2.0f), b);  // clamped
    ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
    ExpectNear(Quaternion::Inverse(b) * (b * Vector3{1, 2, 3}), {1, 2, 3});
}

TEST(MathfTest, ScalarHelpers) {
    // The factor 1.5 is clamped to 1, so Lerp stops at 10 where the unclamped form below goes on
    // to 15.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // A step of 3 from 9 would reach 12, so the move stops at the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    // An empty range from 5 to 5 would mean dividing by zero, and the result is 0 instead.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 7), 0);
    EXPECT_FLOAT_EQ(Mathf::Round(2.5f), 2);  // halves to even
    EXPECT_FLOAT_EQ(Mathf::Round(3.5f), 4);
    EXPECT_FLOAT_EQ(Mathf::Sign(0), 1);
    // Takes the short way across 360: +20, not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    // Wraps a negative value into the range, where a plain fmod would leave -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), {0, 0, 4});
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST(RandomTest, RangesAndSeeding) {
    Random::InitState(42);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // the maximum is excluded
        // The minimum is included, so 2000 draws from 0, 1 and 2 should hit it at least once.
        sawMin |= v == 0;
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f + 1e-5f);
    }
    EXPECT_TRUE(sawMin);
    // An empty integer range gives back its minimum.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(7);
    int a = Random::Range(0, 1000000);
    // Seeding again with the same value restarts the sequence, so the first draw repeats.
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST(TransformTest, WorldValuesFollowTheParentChain) {
    // Create takes no world argument, yet the root count at the end sees its objects, so the world
    // has to exist before them.
    World world;
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("C", parent);
    child->transform()->SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw of 90 to (2, 0, 0), then moved
    // by the parent's 10 to x = 12.
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(child->transform()->forward(), {1, 0, 0});
    ExpectNear(parent->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // Runs the chain backwards: less the child's position this is (0, 0, 2), the yaw undone makes
    // it (-2, 0, 0), and the inherited scale of 2 halves it.
    ExpectNear(child->transform()->InverseTransformPoint({12, 0, 2}), {-1, 0, 0});
    // Re-parenting keeps the world pose unless told otherwise.
    GameObject* other = GameObject::Create("O");
    child->transform()->SetParent(other->transform());
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(child->transform()->lossyScale(), {2, 2, 2});
    // With false the local values are kept as they are. Under the other object at the origin the
    // local position was (12, 0, 0), so it stays that and the world position changes.
    child->transform()->SetParent(parent->transform(), false);
    ExpectNear(child->transform()->localPosition(), {12, 0, 0});
    // The roots are P and O, as the child hangs under P again.
    EXPECT_EQ(world.roots().size(), 2u);
}

}  // namespace
