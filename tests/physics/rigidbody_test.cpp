/*
 * Checks how a single body moves under gravity, drag, forces, constraints and teleports, and how
 * it treats bad input, mostly against values worked out from the 0.02 s step. A test sets the body
 * up, runs steps and then reads it, because forces change the velocity only when a step runs. Many
 * tests use FloatingBox, which neither falls nor slows down, so that the effect under test acts
 * alone. Tests that loop over cases build a World per case, so no body carries over to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, BodyAtRestOnAPlaneStaysAtRestForSixtySeconds) {
    Ground();
    Rigidbody* box = DynamicBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 10.0f);
    // The reference position is taken after five steps, once the first contact corrections are
    // over. From there 3000 steps may add up to less than 1 mm of drift.
    Steps(5);
    Vector3 settled = box->position();
    Seconds(60);
    EXPECT_LT(Vector3::Distance(box->position(), settled), 1e-3f);
    EXPECT_NEAR(box->position().y, 0.5f, 0.02f);  // neither sinks nor hovers
    EXPECT_LT(box->velocity().magnitude(), 1e-3f);
    EXPECT_LT(box->angularVelocity().magnitude(), 1e-3f);
    EXPECT_LT(Quaternion::Angle(box->rotation(), Quaternion::identity()), 0.05f);
}

TEST_F(RigidbodyTest, FreeFallFollowsGravityWithinOnePercent) {
    struct Case {
        Vector3 gravity;
        const char* what;
    };
    for (Case c : {Case{{0, -9.81f, 0}, "default"}, Case{{0, -1.62f, 0}, "set by game code"}}) {
        World w;
        // The first case leaves gravity untouched, so the check below also proves the built-in
        // default.
        if (c.gravity.y != -9.81f) Physics::SetGravity(c.gravity);
        EXPECT_EQ(Physics::gravity(), c.gravity) << c.what;
        GameObject* go = GameObject::Create("Faller");
        go->transform()->SetPosition({0, 100, 0});
        go->AddComponent<Rigidbody>()->SetAngularDrag(0.0f);
        go->AddComponent<BoxCollider>();
        for (int i = 0; i < 150; ++i) w.Frame(kStep);  // 3 s
        auto* rb = go->GetComponent<Rigidbody>();
        float t = 3.0f, g = -c.gravity.y;
        EXPECT_NEAR(rb->velocity().y, -g * t, 0.01f * g * t) << c.what;
        // With default gravity the drop is 0.5 × 9.81 × 9 = 44.1 m. Moving in 150 steps instead of
        // continuously can shift that by about one part in 150, or 0.3 m, which the 1 % margin of
        // 0.44 m still covers.
        EXPECT_NEAR(100.0f - rb->position().y, 0.5f * g * t * t, 0.01f * 0.5f * g * t * t)
            << c.what;
        EXPECT_NEAR(go->transform()->position().y, rb->position().y, 1e-6f)
            << "the Transform follows the body";
    }
}

TEST_F(RigidbodyTest, DragScalesVelocityByOneOverOnePlusKDtEachStep) {
    Rigidbody* box = FloatingBox("Slider");
    box->SetDrag(0.3f);
    box->SetAngularDrag(0.3f);
    box->SetVelocity({10, 0, 0});
    box->SetAngularVelocity({0, 2, 0});
    Steps(100);
    // Each step divides the velocity by 1 + 0.3 × 0.02 = 1.006. After 100 steps about 0.55 of it
    // is left, so 10 m/s becomes roughly 5.5.
    float factor = std::pow(1.0f / (1.0f + 0.3f * 0.02f), 100.0f);
    EXPECT_NEAR(box->velocity().x, 10.0f * factor, 1e-3f * 10.0f * factor);
    EXPECT_NEAR(box->angularVelocity().y, 2.0f * factor, 1e-3f * 2.0f * factor);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirRuleInOneStep) {
    struct Case {
        ForceMode mode;
        float expectedDv;  // m/s after one 0.02 s step, for 8 units on a 4 kg body
    };
    // Force and Impulse are divided by the mass and the other two are not; Force and Acceleration
    // also scale with the step length. The four results are 0.04, 0.16, 2 and 8 m/s.
    const Case cases[] = {
        {ForceMode::Force, 8.0f / 4.0f * 0.02f},
        {ForceMode::Acceleration, 8.0f * 0.02f},
        {ForceMode::Impulse, 8.0f / 4.0f},  // J / m
        {ForceMode::VelocityChange, 8.0f},
    };
    for (const Case& c : cases) {
        World w;  // a fresh world per case
        Rigidbody* box = FloatingBox("Pushed", 4.0f);
        box->AddForce({8, 0, 0}, c.mode);
        EXPECT_EQ(box->velocity().x, 0.0f) << "forces wait for the step";
        w.Frame(kStep);
        EXPECT_NEAR(box->velocity().x, c.expectedDv, 1e-5f) << static_cast<int>(c.mode);
        w.Frame(kStep);
        EXPECT_NEAR(box->velocity().x, c.expectedDv, 1e-5f) << "a force acts for one step only";
    }
}

TEST_F(RigidbodyTest, ForceAtAPointOffTheCentreAlsoTurnsTheBody) {
    Rigidbody* box = FloatingBox("Lever", 2.0f);
    Vector3 centre = box->worldCenterOfMass();
    box->AddForceAtPosition({0, 0, 10}, centre + Vector3{1, 0, 0}, ForceMode::Impulse);
    Steps(1);
    // The offset does not weaken the push itself: 10 N·s on 2 kg gives 5 m/s, as it would at the
    // centre.
    EXPECT_NEAR(box->velocity().z, 5.0f, 1e-4f);
    // r × J = (1,0,0) × (0,0,10) = (0,-10,0): a turn about -y.
    EXPECT_LT(box->angularVelocity().y, -1.0f);
    EXPECT_NEAR(box->angularVelocity().x, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodyDoesNotFallButFollowsItsTransform) {
    Rigidbody* rb = DynamicBox("Platform", {0, 5, 0});
    rb->SetIsKinematic(true);
    rb->AddForce({0, 1000, 0}, ForceMode::Impulse);
    Seconds(1);
    // Compared exactly: neither gravity nor the large impulse may leave even a rounding trace on a
    // kinematic body.
    EXPECT_EQ(rb->position(), Vector3(0, 5, 0));
    rb->transform()->SetPosition({0.2f, 5, 0});  // moved: the motion is its velocity
    Steps(1);
    EXPECT_EQ(rb->position(), Vector3(0.2f, 5, 0));
    EXPECT_NEAR(rb->velocity().x, 0.2f / 0.02f, 1e-3f);
    // The body's own SetPosition differs from a write to the Transform. Taken as motion, these
    // 29.8 m in one step would read as 1490 m/s and would throw anything the platform touched.
    rb->SetPosition({30, 5, 0});  // teleported: no velocity
    Steps(1);
    EXPECT_EQ(rb->transform()->position(), Vector3(30, 5, 0));
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, TeleportThroughTheTransformKeepsTheVelocity) {
    Rigidbody* box = FloatingBox("Jumper");
    box->SetVelocity({1, 0, 0});
    Steps(1);
    // On a dynamic body a write to the Transform is a jump and not a motion, unlike on a kinematic
    // one. The step then adds the usual 1 × 0.02 m from the new place.
    box->transform()->SetPosition({50, 50, 50});
    Steps(1);
    EXPECT_NEAR(box->position().x, 50.0f + 0.02f, 1e-4f);
    EXPECT_NEAR(box->velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
    Ground();
    Rigidbody* held = DynamicBox("Held", {0, 3, 0});
    held->SetConstraints(RigidbodyConstraints::FreezePositionY |
                         RigidbodyConstraints::FreezeRotation);
    // The body hangs 3 m up, clear of the ground, so no friction slows it: 2 m/s for one second
    // gives x = 2.
    held->AddForce({2, 0, 0}, ForceMode::VelocityChange);
    held->AddTorque({0, 0, 5}, ForceMode::VelocityChange);
    Seconds(1);
    EXPECT_NEAR(held->position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(held->position().x, 2.0f, 0.05f) << "free axes still move";
    EXPECT_LT(held->angularVelocity().magnitude(), 1e-5f);
}

TEST_F(RigidbodyTest, MaxAngularVelocityCapsTheSpin) {
    Rigidbody* box = FloatingBox("Spinner");
    box->SetMaxAngularVelocity(3.0f);
    // VelocityChange ignores the inertia, so without the cap the spin would be 100 rad/s.
    box->AddTorque({0, 100, 0}, ForceMode::VelocityChange);
    Steps(2);
    EXPECT_NEAR(box->angularVelocity().magnitude(), 3.0f, 1e-4f);
}

TEST_F(RigidbodyTest, DepenetrationSpeedIsCapped) {
    // A box sunk 0.4 m into the ground is pushed out no faster than its cap.
    struct Case {
        float cap;      // m/s
        float maxRise;  // m in one step
    };
    // The capped case may rise 0.5 × 0.02 = 0.01 m, plus 1 mm of tolerance. The uncapped case has
    // to rise more than 0.02 m, which proves that the cap, and not a slow push, held the first one
    // back.
    for (Case c : {Case{0.5f, 0.5f * 0.02f + 1e-3f}, Case{Mathf::Infinity, 1.0f}}) {
        World w;
        GameObject* g = GameObject::Create("Ground");
        g->transform()->SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        GameObject* go = GameObject::Create("Sunk");
        go->transform()->SetPosition({0, 0.1f, 0});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMaxDepenetrationVelocity(c.cap);
        go->AddComponent<BoxCollider>();
        w.Frame(kStep);
        float rise = rb->position().y - 0.1f;
        EXPECT_LE(rise, c.maxRise) << c.cap;
        if (std::isinf(c.cap)) {
            EXPECT_GT(rise, 0.02f) << "uncapped, the push is faster";
        }
    }
}

TEST_F(RigidbodyTest, CentreOfMassDefaultsToTheCollidersAndCanBeSet) {
    GameObject* go = GameObject::Create("Dumbbell");
    go->transform()->SetPosition({0, 10, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // The body's own object has no collider, so the one on this child, 2 m along +x, alone decides
    // the computed centre of mass.
    GameObject* weight = GameObject::Create("Weight", go);
    weight->transform()->SetLocalPosition({2, 0, 0});
    weight->AddComponent<BoxCollider>();
    Steps(1);
    EXPECT_NEAR(rb->centerOfMass().x, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 2.0f, 1e-4f);
    // A centre set by hand takes the place of the computed one and is not overwritten at the next
    // step.
    rb->SetCenterOfMass({0, 0, 0});
    Steps(1);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0.0f, 1e-4f);
    EXPECT_NEAR(rb->position().x, 0.0f, 1e-4f)
        << "moving the centre of mass does not move the object";
}

TEST_F(RigidbodyTest, NonFiniteInputIsRefusedAndTheBodyKeepsItsState) {
    Rigidbody* box = FloatingBox("Victim");
    box->SetVelocity({1, 0, 0});
    Steps(1);
    // Capturing starts after the valid setup, so the six errors counted below match the six bad
    // calls one for one.
    LogCapture log;
    box->SetVelocity({NAN, 0, 0});
    box->SetAngularVelocity({0, INFINITY, 0});
    box->AddForce({0, NAN, 0});
    // Here the force is fine and only the point is bad; one bad argument is enough to refuse the
    // whole call.
    box->AddForceAtPosition({1, 0, 0}, {INFINITY, 0, 0});
    box->SetMass(-3.0f);
    box->SetPosition({0, NAN, 0});
    EXPECT_EQ(log.Count(LogLevel::Error), 6);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Rigidbody 'Victim': refused velocity (nan, 0, 0)"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused mass -3"));
    Vector3 before = box->position();
    Steps(1);
    EXPECT_NEAR(box->velocity().x, 1.0f, 1e-6f);
    EXPECT_TRUE(box->velocity().IsFinite() && box->angularVelocity().IsFinite());
    EXPECT_EQ(box->mass(), 1.0f);
    // One step at the old 1 m/s is 0.02 m, so the body went on as if the refused calls had not
    // been made.
    EXPECT_NEAR(box->position().x, before.x + 0.02f, 1e-5f);

    // A non-finite Transform written by game code is undone at the next step.
    log.Clear();
    // The Transform itself accepts the value. The body finds it at the next step, logs it and
    // writes a finite position back.
    box->transform()->SetPosition({INFINITY, 0, 0});
    Steps(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Rigidbody 'Victim' was moved to (inf, 0, 0)"));
    EXPECT_TRUE(box->position().IsFinite());
    EXPECT_TRUE(box->transform()->position().IsFinite());
    // Two steps have passed since the position was saved, so 0.04 m: the step that undid the bad
    // value still moved the body on.
    EXPECT_NEAR(box->position().x, before.x + 0.04f, 1e-4f);
}

TEST_F(RigidbodyTest, InterpolatedBodyShowsABlendBetweenSteps) {
    Rigidbody* box = FloatingBox("Smooth");
    box->SetInterpolation(RigidbodyInterpolation::Interpolate);
    box->SetVelocity({0, 0, 10});
    // 1/60 s frames against 0.02 s steps: most frames fall between two steps.
    // The Transform trails the simulation by at most one step (0.2 m here).
    int blended = 0;
    for (int i = 0; i < 60; ++i) {
        world.Frame(1.0 / 60.0);
        float shown = box->transform()->position().z;
        float simulated = box->position().z;
        EXPECT_LE(shown, simulated + 1e-4f);
        EXPECT_GE(shown, simulated - 0.2f - 1e-4f);
        if (shown < simulated - 1e-3f) ++blended;
    }
    // Frames and steps line up only every 0.1 s, which is six frames or five steps. About 50 of
    // the 60 frames should therefore show a blend, and 30 is a loose bound.
    EXPECT_GT(blended, 30);
    EXPECT_NEAR(box->velocity().z, 10.0f, 1e-4f)
        << "showing a blend does not disturb the simulation";
    // One step is 0.2 m here, so this tolerance also demands exactly 50 steps in the 60 frames.
    EXPECT_NEAR(box->position().z, 10.0f, 0.02f);
}

}  // namespace
}  // namespace physics_test
