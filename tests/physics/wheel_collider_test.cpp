/*
 * Drives a four-wheeled car on a flat road and checks its suspension, grip, braking and wheel
 * spin, then tests a friction curve by itself and a full jump in the demo scene. SetUp lets the
 * car settle for a second, so a WheelTest begins at rest on its springs. The tests set torques
 * with Drive, run steps and compare the body's speed with the wheels' spin: a wheel of radius 0.35
 * m that rolls without slip turns at speed / 0.35 rad/s. Torques stay set until they are changed.
 */
#include "engine/physics/wheel_collider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics_demo.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

constexpr float kKmh100 = 100.0f / 3.6f;  // m/s

class WheelTest : public PhysicsTest {
  protected:
    // The demo car on a long flat road, no ramp.
    void SetUp() override {
        // The road runs from z -100 to 1900 with its top at y 0, which leaves 1900 m ahead of the
        // car.
        StaticBox("Road", {0, -0.5f, 900}, {12, 1, 2000});
        car = BuildDemoCar(world, "Car", {0, 0.5f, 0});
        rb = car->GetComponent<Rigidbody>();
        wheels = car->GetComponentsInChildren<WheelCollider>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // wheels[0] without a check.
        ASSERT_EQ(wheels.size(), 4u);
        Seconds(1);  // settle on the springs
    }
    // The values are per wheel and go to all four, so Drive(3000, 0) puts 12000 Nm on the car in
    // total.
    void Drive(float motorNm, float brakeNm) {
        for (WheelCollider* w : wheels) {
            w->SetMotorTorque(motorNm);
            w->SetBrakeTorque(brakeNm);
        }
    }
    bool AllGrounded() const {
        for (WheelCollider* w : wheels)
            if (!w->isGrounded()) return false;
        return true;
    }
    // Counts motion in all directions, so bouncing and sideways drift show up too. It has no sign;
    // tests that need the forward speed read velocity().z.
    float Speed() const { return rb->velocity().magnitude(); }

    GameObject* car = nullptr;
    Rigidbody* rb = nullptr;
    std::vector<WheelCollider*> wheels;
};

TEST_F(WheelTest, CarSettlesOnItsSpringsAtTheTargetPosition) {
    EXPECT_TRUE(AllGrounded());
    EXPECT_LT(Speed(), 0.01f);
    for (WheelCollider* w : wheels) {
        EXPECT_NEAR(w->sprungMass(), 500.0f, 1e-3f);
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        // Each spring carries a quarter of the 2000 kg car: 500 × 9.81 = 4905 N, with about 3 %
        // allowed for what is left of the settling.
        EXPECT_NEAR(hit.force, 500.0f * 9.81f, 150.0f);
        Vector3 pos;
        Quaternion rot;
        w->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, 0.35f, 0.02f) << "wheel centre one radius above the road";
    }
    EXPECT_NEAR(rb->position().y, 0.5f, 0.02f) << "suspension at mid-travel";
}

TEST_F(WheelTest, FullTorqueReachesHundredKmhInThreeToSixSecondsOnTheGround) {
    Drive(3000.0f, 0.0f);
    double t = 0.0;
    bool alwaysGrounded = true;
    // The 10 s limit ends the loop for a car that never gets there, and the upper bound below then
    // fails.
    while (rb->velocity().z < kKmh100 && t < 10.0) {
        Steps(1);
        t += kStep;
        alwaysGrounded = alwaysGrounded && AllGrounded();
    }
    EXPECT_GE(t, 3.0);
    EXPECT_LE(t, 6.0);
    EXPECT_TRUE(alwaysGrounded);
    EXPECT_LT(std::fabs(rb->position().x), 0.05f) << "straight ahead";
    EXPECT_LT(std::fabs(rb->velocity().x), 0.05f);
}

TEST_F(WheelTest, RpmMatchesRoadSpeedWhileTheTyresGrip) {
    Drive(250.0f, 0.0f);
    for (int second = 1; second <= 8; ++second) {
        Seconds(1);
        float v = rb->velocity().z;
        // Four wheels at 250 Nm push with 1000 / 0.35 = 2857 N, about 1.4 m/s² for 2000 kg, so 0.5
        // m/s gained per second is a loose lower bound.
        ASSERT_GT(v, 0.5f * second) << "accelerates";
        // Speed over circumference gives turns per second, and 60 turns that into rpm: 10 m/s is
        // 10 / 2.2 × 60, about 273 rpm.
        float rolling = v / (2.0f * Mathf::PI * 0.35f) * 60.0f;
        for (WheelCollider* w : wheels) {
            EXPECT_NEAR(w->rpm(), rolling, 0.05f * rolling) << "at " << second << " s";
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit));
            // A tyre needs some slip to push at all, but a large slip would mean that it has lost
            // its grip, so the value is bounded on both sides.
            EXPECT_LT(hit.forwardSlip, 0.05f);
            EXPECT_GT(hit.forwardSlip, 0.001f)
                << "driven wheels turn slightly faster than they roll";
        }
    }
}

TEST_F(WheelTest, BrakesStopTheCarFromHundredKmhWithoutJitter) {
    Drive(1000.0f, 0.0f);  // within the tyres' grip, so no wheel is spinning when the brakes bite
    while (rb->velocity().z < kKmh100) Steps(1);
    Drive(0.0f, 10000.0f);
    double t = 0.0;
    while (Speed() > 0.05f && t < 20.0) {
        Steps(1);
        t += kStep;
        ASSERT_GT(rb->position().y, 0.3f) << "never sinks into the road";
        ASSERT_TRUE(AllGrounded());
    }
    // Stopping from 27.8 m/s in 6.5 s takes an average of at least 4.3 m/s². A car that never
    // stops leaves the loop at 20 s and fails here.
    EXPECT_LT(t, 6.5) << "stopped within a few seconds";
    for (WheelCollider* w : wheels) EXPECT_EQ(w->rpm(), 0.0f) << "locked";
    Seconds(1);  // the body rocks back once on its springs
    Vector3 stopped = rb->position();
    // The brakes stay on for two more seconds. Checking the speed after each step catches a jitter
    // that would average out, and the distance check afterwards catches a slow creep.
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        ASSERT_LT(Speed(), 0.01f) << "still at " << i;
    }
    EXPECT_LT(Vector3::Distance(rb->position(), stopped), 0.005f);
}

TEST_F(WheelTest, FreeWheelsRollWithoutSlowingTheCarMuch) {
    Drive(600.0f, 0.0f);
    Seconds(5);
    Drive(0.0f, 0.0f);
    // Gives the slip from driving a few steps to die out before the reference speed is read.
    Steps(5);
    float v = rb->velocity().z;
    ASSERT_GT(v, 10.0f);
    Seconds(5);
    EXPECT_NEAR(rb->velocity().z, v, 0.02f * v);
    float rolling = rb->velocity().z / (2.0f * Mathf::PI * 0.35f) * 60.0f;
    // The margin is tighter than under power, because a wheel that neither drives nor brakes has
    // almost no slip.
    for (WheelCollider* w : wheels) EXPECT_NEAR(w->rpm(), rolling, 0.01f * rolling);
}

// Torque far past the tyres' grip spins the wheels far past the road. Let
// go of the drive with RollWithGround and the car coasts at once; without it
// the stored spin goes on pushing the car.
TEST_F(WheelTest, RollingWithTheGroundLetsASpinningCarCoastAtOnce) {
    // Both rounds use the same car, and the second starts with the speed and spin the first one
    // left. That is why each round measures against its own release speed.
    for (bool letGo : {false, true}) {
        SCOPED_TRACE(letGo ? "let go" : "spin kept");
        Drive(20000.0f, 0.0f);
        Seconds(1);
        const float released = Speed();
        const float rolling = released / 0.35f;
        // Makes sure the wheels hold spare spin, over three times the rolling rate; without it
        // both rounds would end alike.
        for (WheelCollider* w : wheels) ASSERT_GT(w->angularVelocity(), 3.0f * rolling);
        Drive(0.0f, 0.0f);
        // This has to follow the Drive call above: with the torque still on, the next step would
        // spin the wheels up again.
        if (letGo)
            for (WheelCollider* w : wheels) w->RollWithGround();
        float fastest = 0.0f;
        for (int i = 0; i < 50; ++i) {
            Steps(1);
            // The highest speed is kept, since the car may gain from the stored spin and slow down
            // again before the second is over.
            fastest = std::max(fastest, Speed());
        }
        if (letGo) {
            EXPECT_LE(fastest, released + 0.01f);
            for (WheelCollider* w : wheels)
                EXPECT_NEAR(w->angularVelocity() * 0.35f, Speed(), 0.05f) << "rolls with the road";
        } else {
            EXPECT_GT(fastest, released + 1.0f)
                << "the spin pushes on: the case RollWithGround is for";
        }
    }
}

// A wheel slower than the road is not the drive's to let go: the road spins it up.
TEST_F(WheelTest, RollingWithTheGroundLeavesABrakedWheelAlone) {
    Drive(1000.0f, 0.0f);
    Seconds(2);
    Drive(0.0f, 10000.0f);
    Steps(3);
    const float omega = wheels[0]->angularVelocity();
    ASSERT_LT(omega * 0.35f, Speed() - 1.0f) << "the brake holds it below the road's speed";
    wheels[0]->RollWithGround();
    // Compared exactly, because the call must leave a wheel slower than the road untouched and not
    // just nearly so.
    EXPECT_EQ(wheels[0]->angularVelocity(), omega);
}

TEST_F(WheelTest, BadTorqueIsRefused) {
    Drive(400.0f, 0.0f);
    for (WheelCollider* w : wheels) {
        // A refused value leaves the last good one in place, so the car keeps driving. A NaN let
        // through would spread from the wheel forces to the body's position.
        w->SetMotorTorque(NAN);
        w->SetBrakeTorque(-5.0f);
        EXPECT_EQ(w->motorTorque(), 400.0f);
        EXPECT_EQ(w->brakeTorque(), 0.0f);
    }
    Seconds(1);
    EXPECT_TRUE(rb->position().IsFinite());
    EXPECT_GT(rb->velocity().z, 0.5f);
}

TEST_F(WheelTest, TheWheelPoseFollowsTheSuspensionAndTheSpin) {
    Drive(250.0f, 0.0f);
    Seconds(2);
    Vector3 p0;
    Quaternion r0;
    wheels[0]->GetWorldPose(p0, r0);
    // A single step, because the angle between two rotations cannot show more than half a turn. At
    // about 2.9 m/s the wheel turns only some 0.16 rad in it.
    Steps(1);
    Vector3 p1;
    Quaternion r1;
    wheels[0]->GetWorldPose(p1, r1);
    float travelled = p1.z - p0.z;
    float turned = Quaternion::Angle(r0, r1) * Mathf::Deg2Rad;
    EXPECT_NEAR(turned, travelled / 0.35f, 0.05f * travelled / 0.35f)
        << "rolls its own circumference";
    // Rolling forwards turns the wheel about its right axis by a positive angle
    // (its front goes down).
    Quaternion delta = Quaternion::Inverse(r0) * r1;
    // A quaternion and its negative are the same rotation, so the sign of x alone says nothing.
    // The product x * w is the same for both and gives the direction of the turn.
    EXPECT_GT(delta.x * delta.w, 0.0f);
    EXPECT_NEAR(delta.y, 0.0f, 1e-3f);
    EXPECT_NEAR(delta.z, 0.0f, 1e-3f);
    // The rotation read alone is the pose's, to the bit: the wheel models turn by it.
    const Quaternion alone = wheels[0]->WorldRotation();
    EXPECT_TRUE(alone.x == r1.x && alone.y == r1.y && alone.z == r1.z && alone.w == r1.w);
}

TEST(WheelFrictionCurveTest, RisesToTheExtremumAndSettlesAtTheAsymptote) {
    // The curve peaks at 1.0 for a slip of 0.4 and falls to 0.5 at 0.8; the last number, 2, scales
    // all values.
    WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
    struct Row {
        float slip, value;
    };
    // Half way to the peak the curve has already reached 0.75 of it, so the rise is not a straight
    // line. Half way down, 0.75 is the mean of 1.0 and 0.5. Both become 1.5 after scaling, and
    // from 0.8 on the value stays at 1.
    const Row rows[] = {
        {0.0f, 0.0f}, {0.2f, 2.0f * 0.75f}, {0.4f, 2.0f},  {0.6f, 2.0f * 0.75f},
        {0.8f, 1.0f}, {5.0f, 1.0f},         {-0.4f, 2.0f},  // the sign of the slip does not matter
    };
    for (Row r : rows) EXPECT_NEAR(c.Evaluate(r.slip), r.value, 1e-5f) << r.slip;
    EXPECT_FLOAT_EQ(c.Peak(), 2.0f);
    EXPECT_TRUE(c.IsValid());
    EXPECT_FALSE((WheelFrictionCurve{0.4f, 1.0f, 0.3f, 0.5f, 1.0f}.IsValid()))
        << "asymptote before extremum";
}

using DemoTest = PhysicsTest;

TEST_F(DemoTest, DemoCarDrivesUpTheRampFliesAndLands) {
    BuildPhysicsDemo(world);
    for (const char* name : {"Road", "Ramp", "DemoCar", "WheelFL", "WheelFR", "WheelRL", "WheelRR"})
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
    auto* car = GameObject::Find("DemoCar")->GetComponent<Rigidbody>();
    auto wheels = car->GetComponentsInChildren<WheelCollider>();
    // True only with all four wheels off the ground; one wheel still touching means the car has
    // not taken off.
    auto airborne = [&] {
        for (WheelCollider* w : wheels)
            if (w->isGrounded()) return false;
        return true;
    };
    // A value of -1 means that the event has not happened yet; the loop relies on this to record
    // each time once.
    double flightStart = -1.0, landed = -1.0, t = 0.0;
    float peak = 0.0f;
    while (t < 20.0 && landed < 0.0) {
        Steps(1);
        t += kStep;
        peak = std::max(peak, car->position().y);
        if (flightStart < 0.0 && airborne()) flightStart = t;
        bool allDown = true;
        for (WheelCollider* w : wheels) allDown = allDown && w->isGrounded();
        // A landing counts only after a take-off, with all four wheels down and past z 70, so
        // touching down earlier does not end the loop.
        if (flightStart >= 0.0 && allDown && car->position().z > 70.0f) landed = t;
    }
    // Both times are asserted before they are subtracted, since a leftover -1 would make the
    // difference meaningless.
    ASSERT_GT(flightStart, 0.0) << "left the ramp";
    ASSERT_GT(landed, 0.0) << "came down again";
    EXPECT_GT(landed - flightStart, 0.3) << "a real jump";
    EXPECT_GT(peak, 1.5f);
    Seconds(3);
    EXPECT_NEAR(car->position().y, 0.5f, 0.1f) << "back on its springs";
    EXPECT_LT(std::fabs(car->position().x), 0.5f);
    EXPECT_LT(Quaternion::Angle(car->rotation(), Quaternion::identity()), 5.0f) << "upright";
}

}  // namespace
}  // namespace physics_test
