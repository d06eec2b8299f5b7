// The drive model: curve scales and semantics, when the wheels get torque,
// the automatic gearbox and its shift timing, nitro, stopping, freezing and
// the trap respawn.
#include "race/vehicle.h"

#include <cmath>

#include "car_fixture.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_renderer.h"

namespace race_test {
namespace {

using engine::GameObject;

class VehicleTest : public CarFixture {
  protected:
    static Vehicle* V(GameObject* car) { return car->GetComponent<Vehicle>(); }
    // Index 0 is enough where the tests need a single wheel to query for torque or to spin up.
    static engine::WheelCollider* Wheel(GameObject* car, int i = 0) {
        return V(car)->_wheels.wheels[i];
    }
};

// The player's expected scales fit 1 + 0.014 per engine upgrade: 10 upgrades give 1.14 and 5 give
// 1.07. A retry boost gives a flat 1.3, even with 25 upgrades.
TEST_F(VehicleTest, CurveScales) {
    struct Case {
        bool newShopPanel, shopLocked;
        float maxSpeedCoef;
        int engineUpgrade, tryAgainBoost;
        float expected;
    } cases[] = {
        {false, false, 0.0f, 10, 0, 1.14f}, {false, false, 0.0f, 0, 1, 1.3f},
        {false, false, 0.0f, 25, 1, 1.3f},  // the boost replaces the upgrade
        {true, true, 0.5f, 5, 0, 1.07f},    // locked shop: the car's top speed does not count
        {true, false, 0.43f, 10, 0, 1.14f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Vehicle::PlayerCurveScale(c.newShopPanel, c.shopLocked, c.maxSpeedCoef,
                                              c.engineUpgrade, c.tryAgainBoost),
                    c.expected, 1e-5f)
            << c.engineUpgrade << " " << c.tryAgainBoost;
    // The rival's values fit 0.0024 per level plus 0.05 for a boss: level 50 gives 1.12, or 1.17
    // with the boss share. Level 200 would reach 1.48 on that slope but stops at 1.32, and the
    // boss share does not lift it past that ceiling.
    EXPECT_NEAR(Vehicle::RivalCurveScale(50, false), 1.12f, 1e-5f);
    EXPECT_NEAR(Vehicle::RivalCurveScale(50, true), 1.17f, 1e-5f);
    EXPECT_NEAR(Vehicle::RivalCurveScale(200, false), 1.32f, 1e-5f);
    EXPECT_NEAR(Vehicle::RivalCurveScale(200, true), 1.32f, 1e-5f);
}

TEST_F(VehicleTest, PlayerCurvesFollowTheEngineUpgrade) {
    // The upgrade is set before the car is made, because the car's curves are built with the scale
    // in force at that time.
    GameManager::SetEngineUpgrade(10);
    Vehicle* v = V(PlayerCar());
    const engine::AnimationCurve& first = v->_vehicleTorque.gears[0];
    EXPECT_NEAR(first.Evaluate(11.4f), 2.0f, 1e-5f);  // the peak moved from 10 to 11.4
    // The scale stretches the speed axis and leaves the torque values alone: the last key moves
    // from 35 to 39.9 and still reads 0.2.
    EXPECT_NEAR(first.Evaluate(39.9f), 0.2f, 1e-5f);
    EXPECT_LT(first.Evaluate(10.0f), 2.0f);
    EXPECT_NEAR(v->_vehicleTorque.idealVelocityGears[2], 50.0f * 1.14f, 1e-4f);
    EXPECT_NEAR(v->_vehicleTorque.maxVelocityGears[11], 225.0f * 1.14f, 1e-3f);

    // A rewarded retry rebuilds them at 1.3 whatever the upgrade.
    GameManager::SetTryAgainBoost(1);
    v->SetCurveAndLimits();
    // The peak sits at 10 × 1.3 = 13, not at 11.4 × 1.3 = 14.82: a rebuild starts from the base
    // keys and does not stack on the earlier scale.
    EXPECT_NEAR(v->_vehicleTorque.gears[0].Evaluate(13.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(v->_vehicleTorque.minVelocityGears[1], 15.0f * 1.3f, 1e-4f);
}

TEST_F(VehicleTest, CurvesBlendBetweenKeysAndHoldTheirEnds) {
    Vehicle* v = V(PlayerCar());
    const engine::AnimationCurve& second =
        v->_vehicleTorque.gears[1];  // (5, 0.2) (35, 1) (50, 0.2)
    // Between keys the curve eases in and out with flat ends. Speed 12.5 is a quarter of the way
    // from 5 to 35, so s = 0.1875 - 0.03125 = 0.15625 and the torque is 0.2 + 0.8 × 0.15625 =
    // 0.325.
    const float t = 0.25f, s = 3 * t * t - 2 * t * t * t;
    EXPECT_NEAR(second.Evaluate(12.5f), 0.2f + 0.8f * s, 1e-5f);
    // Halfway between the keys the easing is exactly one half, which gives 0.2 + 0.8 × 0.5 = 0.6.
    EXPECT_NEAR(second.Evaluate(20.0f), 0.6f, 1e-5f);
    // Speeds before the first key and after the last take that key's value; the curve is not
    // extrapolated.
    EXPECT_NEAR(second.Evaluate(0.0f), 0.2f, 1e-6f);
    EXPECT_NEAR(second.Evaluate(300.0f), 0.2f, 1e-6f);

    // Level 10 is a boss level: C = 1 + 0.024 + 0.05.
    GameManager::SetLevel(10);
    // The rival is made after the level is set, so its curves and its limit arrays both carry the
    // factor 1.074. Gear 4, for example, peaks at 60 × 1.074 = 64.44.
    Vehicle* r = V(RivalCar());
    const float c = 1.074f;
    EXPECT_NEAR(r->_vehicleTorque.gears[3].Evaluate(60.0f * c), 1.0f,
                1e-5f);  // gear 4 (15, 0) (60, 1) (75, 0)
    EXPECT_NEAR(r->_vehicleTorque.gears[3].Evaluate(15.0f * c), 0.0f, 1e-5f);
    EXPECT_NEAR(r->_vehicleTorque.gears[11].Evaluate(180.0f * c), 1.0f, 1e-5f);
    EXPECT_NEAR(r->_vehicleTorque.gears[0].Evaluate(0.0f), 1.5f, 1e-5f);
    EXPECT_NEAR(r->_vehicleTorque.minVelocityGears[11], 165.0f * c, 1e-3f);
    EXPECT_NEAR(r->_vehicleTorque.idealVelocityGears[0], 10.0f * c, 1e-4f);
    EXPECT_NEAR(r->_vehicleTorque.idealVelocityGears[1], 30.0f * c, 1e-4f);
    EXPECT_NEAR(r->_vehicleTorque.maxVelocityGears[11], 195.0f * c, 1e-3f);
}

TEST_F(VehicleTest, GearKnobTorqueAndItsCutOffs) {
    GameObject* car = PlayerCar();
    Vehicle* v = V(car);
    Glide(car, 100.0f);
    Step(2);
    v->currentGear = 5;
    engine::WheelCollider* w = Wheel(car);
    // Curves are read at the speed divided by speedOfGear, not at km/h directly, and gear 5 uses
    // entry 4.
    const float curve = v->_vehicleTorque.gears[4].Evaluate(v->KMh / v->_vehicleTorque.speedOfGear);
    // Engine torque 3, the constant 500 and throttle 0.8, multiplied by the curve, the gear's own
    // adjustment and the car's scale.
    const float expected = 3.0f * 500.0f * 0.8f * curve *
                           v->_vehicleTorque.manualAdjustmentOfTorques[4] * v->vehicleScale;
    // Without this the comparison below could pass with both sides at zero.
    ASSERT_GT(expected, 0.0f);
    EXPECT_NEAR(v->VehicleTorque(w), expected, 1e-2f);

    // The rows probe one cut-off at a time: the throttle threshold from both sides, a top speed of
    // 90 under a car doing about 100, and neutral.
    struct Case {
        const char* what;
        float verticalInput;
        int maxVelocityKMh;
        int gear;
        bool torque;
    } cases[] = {
        {"throttle below half", 0.49f, 250, 5, false},
        {"throttle at half", 0.5f, 250, 5, true},
        {"faster than the top speed", 0.8f, 90, 5, false},
        {"neutral", 0.8f, 250, 0, false},
    };
    for (const Case& c : cases) {
        v->verticalInput = c.verticalInput;
        // No frame runs between the cases, so the input derived from the throttle has to be set by
        // hand along with it.
        v->engineInput = std::fmin(c.verticalInput, 1.0f);
        v->_vehicleTorque.maxVelocityKMh = c.maxVelocityKMh;
        v->currentGear = c.gear;
        EXPECT_EQ(v->VehicleTorque(w) > 0.0f, c.torque) << c.what;
    }

    // Gear 12 takes no per-gear multiplier (only gears below the array's length do).
    v->verticalInput = v->engineInput = 0.8f;
    v->_vehicleTorque.maxVelocityKMh = 250;
    // A conspicuous multiplier: if gear 12 did use its entry, adjustTorque would read 5 and not 1.
    v->_vehicleTorque.manualAdjustmentOfTorques[11] = 5.0f;
    v->currentGear = 12;
    // Called for its side effect: it refreshes adjustTorque, which the next line reads.
    v->VehicleTorque(w);
    EXPECT_FLOAT_EQ(v->adjustTorque, 1.0f);
}

TEST_F(VehicleTest, NoTorqueAboveTheWheelSpeedLimit) {
    // speedOfGear 1.5 and 6 gears: 450 / radius revolutions per minute.
    GameObject* car = PlayerCar();
    Vehicle* v = V(car);
    // The 450 used below holds just for these two values, so a changed default stops the test here
    // instead of failing with a puzzling limit.
    ASSERT_FLOAT_EQ(v->_vehicleTorque.speedOfGear, 1.5f);
    ASSERT_EQ(v->_vehicleTorque.numberOfGears, 6);
    Glide(car, 100.0f);
    Step(1);
    v->currentGear = 5;
    engine::WheelCollider* w = Wheel(car);
    // 450 equals 1.5 × 6 × 50. Dividing by the radius means a smaller wheel may turn faster before
    // it loses torque.
    const float limitRpm = 450.0f / w->radius;
    bool sawBelow = false, sawAbove = false;
    // An airborne wheel spins up under its own motor torque.
    for (int step = 0; step < 60 && !sawAbove; ++step) {
        w->SetMotorTorque(400.0f);
        Step(1);
        // The magnitude is used, so the direction of spin does not matter.
        const float rpm = std::fabs(w->rpm());
        const bool above = rpm > limitRpm;
        EXPECT_EQ(v->VehicleTorque(w) == 0.0f, above) << "at " << rpm << " rpm, limit " << limitRpm;
        // Both flags are needed: a wheel that never crossed the limit would satisfy the check in
        // the loop and prove nothing about the cut-off.
        sawBelow = sawBelow || !above;
        sawAbove = sawAbove || above;
    }
    EXPECT_TRUE(sawBelow);
    EXPECT_TRUE(sawAbove);
}

TEST_F(VehicleTest, NoTorqueWhileTheWheelsSpinAtAStandstill) {
    GameObject* car = PlayerCar();
    Vehicle* v = V(car);
    Glide(car, 0.0f);
    Step(1);
    v->currentGear = 1;
    engine::WheelCollider* w = Wheel(car);
    // Torque is present before the wheel spins up, so the zero at the end comes from the wheel
    // speed and not from the gear or throttle.
    EXPECT_GT(v->VehicleTorque(w), 0.0f);
    // The limit is far lower here than for a moving car: 25 / radius against 450 / radius.
    const float limitRpm = 25.0f / w->radius;
    while (std::fabs(w->rpm()) <= limitRpm) {
        w->SetMotorTorque(200.0f);
        Step(1);
    }
    EXPECT_EQ(v->VehicleTorque(w), 0.0f);
}

TEST_F(VehicleTest, RivalShiftPointsInSecondGear) {
    // Entry 1 of idealVelocityGears = 30 and speedOfGear 1.5: up above 55.5, down below 22.5.
    struct Case {
        float kmh;
        int gearAfter;
    } cases[] = {{55.6f, 3}, {55.4f, 2}, {22.6f, 2}, {22.4f, 1}};
    // The speeds lie 0.1 km/h either side of the two thresholds: 37 × 1.5 = 55.5, where 37 is the
    // ideal speed plus 7, and 15 × 1.5 = 22.5.
    for (const Case& c : cases) {
        GameObject* car = RivalCar();
        Vehicle* v = V(car);
        // Both values are fixed by hand so that the thresholds do not depend on the rival's level
        // scale.
        v->_vehicleTorque.speedOfGear = 1.5f;
        v->_vehicleTorque.idealVelocityGears[1] = 30.0f;
        Glide(car, c.kmh);
        Step(1);
        v->currentGear = 2;
        StepSeconds(0.5f);
        EXPECT_EQ(v->currentGear, c.gearAfter) << c.kmh << " km/h";
        // Each case gets its own car, and the old one is removed at once so that it is not there
        // beside the next.
        engine::World::instance().DestroyImmediate(car);
    }
}

TEST_F(VehicleTest, AutomaticShiftTiming) {
    GameObject* car = RivalCar();
    Vehicle* v = V(car);
    v->gearDelayTime = 0.5f;
    Glide(car, 0.0f);
    Step(1);
    ASSERT_EQ(v->currentGear, 1);  // a rival standing in neutral takes first gear at once
    // Above first gear's shift point: the shift from gear 1 waits 0.4 s and clears the delay.
    const float upFromFirst =
        (v->_vehicleTorque.idealVelocityGears[0] + 7.0f) * v->_vehicleTorque.speedOfGear;
    // 2 km/h over the threshold, so the shift does not hang on rounding.
    Glide(car, upFromFirst + 2.0f);
    Step(1);
    EXPECT_TRUE(v->changinGearsAuto);
    EXPECT_FLOAT_EQ(v->gearDelayTime, 0.0f);
    // 0.35 s is still inside the 0.4 s wait; the next 0.1 s takes the total past it.
    StepSeconds(0.35f);
    EXPECT_EQ(v->currentGear, 1);
    StepSeconds(0.1f);
    EXPECT_EQ(v->currentGear, 2);
    // Every frame above the shift point started another shift to gear 2; let them all land.
    StepSeconds(0.6f);

    // From gear 3 the delay counts again once something sets it (the chase timer sets 1 s).
    v->currentGear = 3;
    // Gear, flag and delay are set together, so this part starts with no shift under way.
    v->changinGearsAuto = false;
    v->gearDelayTime = 1.0f;
    const float upFromThird =
        (v->_vehicleTorque.idealVelocityGears[2] + 7.0f) * v->_vehicleTorque.speedOfGear;
    Glide(car, upFromThird + 2.0f);
    // The delay of 1 s and the shift's 0.4 s add up to 1.4 s: at 1.3 s the car is still in gear 3,
    // at 1.5 s it is in gear 4.
    StepSeconds(1.3f);
    EXPECT_EQ(v->currentGear, 3);
    StepSeconds(0.2f);
    EXPECT_EQ(v->currentGear, 4);
}

TEST_F(VehicleTest, WheelTransformLevelsResetEveryAutomaticGearbox) {
    remote->wheelTransformSystem = true;
    Vehicle* v = V(RivalCar());
    // Both start away from 0.6, so the values read after one step must have been written by that
    // step.
    v->_vehicleTorque.speedOfGear = 2.0f;
    v->_vehicleTorque.engineTorque = 3.0f;
    Step(1);
    EXPECT_FLOAT_EQ(v->_vehicleTorque.speedOfGear, 0.6f);
    EXPECT_FLOAT_EQ(v->_vehicleTorque.engineTorque, 0.6f);
}

TEST_F(VehicleTest, PedalPathGivesTorqueOnlyWhileTheGasIsHeld) {
    // With the pedal balance mode the rivals drive on the player's pedals too.
    remote->gasBreakSystemActive = true;
    // Set before the rival is made; the assertion on autoGearForPlayer confirms that the car took
    // up the pedal mode.
    remote->gasBreakSystemBalance = true;
    GameObject* car = RivalCar();
    Vehicle* v = V(car);
    ASSERT_TRUE(v->autoGearForPlayer);
    Glide(car, 40.0f);
    Step(1);
    v->currentGear = 2;
    engine::WheelCollider* w = Wheel(car);
    EXPECT_EQ(v->VehicleTorque(w), 0.0f);
    // The pedal flags are static, so they belong to no single car and must be set and released by
    // the test.
    Vehicle::pedalBrakeHeld = true;
    // Asking for the torque also applies the pedal's effect on the body: braking raises the drag
    // to brakeForce, and the gas below brings it back to zero.
    v->VehicleTorque(w);
    EXPECT_FLOAT_EQ(v->ms_Rigidbody->drag(), v->brakeForce);
    Vehicle::pedalBrakeHeld = false;
    Vehicle::pedalGasHeld = true;
    const float curve = v->_vehicleTorque.gears[1].Evaluate(v->KMh / v->_vehicleTorque.speedOfGear);
    // The pedal path multiplies by autoGearSpeedMultiplier, where the gear knob path uses the
    // per-gear adjustment and the car's scale.
    EXPECT_NEAR(v->VehicleTorque(w),
                v->_vehicleTorque.engineTorque * 500.0f * v->engineInput * curve *
                    v->autoGearSpeedMultiplier,
                1e-2f);
    EXPECT_FLOAT_EQ(v->ms_Rigidbody->drag(), 0.0f);
    // Released because a static flag would otherwise stay set for whatever runs next.
    Vehicle::pedalGasHeld = false;
}

TEST_F(VehicleTest, NitroPushesOnlyUpToGearEight) {
    for (int gear : {8, 9}) {
        GameObject* car = PlayerCar();
        Vehicle* v = V(car);
        Glide(car, 130.0f);  // within both gears' range: no stall
        Step(1);
        // Set after the car has been made and stepped; the state is static, so the end of the loop
        // puts it back before the next car.
        LevelManager::gameState = GameState::Normal;
        v->currentGear = gear;
        v->verticalInput = 0.0f;  // no engine torque: the push alone moves the car
        v->isNitroOnline = true;
        const float before = v->ms_Rigidbody->velocity().z;
        StepSeconds(0.5f);
        const float gained = v->ms_Rigidbody->velocity().z - before;
        if (gear == 8) {
            // The push acts as a plain acceleration: half a second adds 0.5 × nitroMultiplier to
            // the speed, with no mass in the sum. The usage time runs with it, and in gear 9
            // neither changes.
            EXPECT_NEAR(gained, 0.5f * remote->nitroMultiplier, 0.1f);
            EXPECT_NEAR(v->nitroUsageTime, 0.5f, 0.03f);
        } else {
            EXPECT_NEAR(gained, 0.0f, 0.01f);
            EXPECT_FLOAT_EQ(v->nitroUsageTime, 0.0f);
        }
        LevelManager::gameState = GameState::BeforeStart;
        engine::World::instance().DestroyImmediate(car);
    }
}

TEST_F(VehicleTest, StoppingTheEngine) {
    Road();
    // A loss or a rival's finish: brakes and the speed tweened away within a second.
    GameObject* loser = RivalCar();
    Vehicle* l = V(loser);
    l->ms_Rigidbody->SetVelocity({0.0f, 0.0f, 30.0f});
    l->CarEngineCloser(false);
    EXPECT_FLOAT_EQ(Wheel(loser, 2)->brakeTorque(), 10000.0f);
    EXPECT_FALSE(l->theEngineIsRunning);
    // Just over the second that the speed takes to fade out.
    StepSeconds(1.05f);
    EXPECT_LT(l->ms_Rigidbody->velocity().magnitude(), 0.3f);

    // A victory lets the car roll on: a twentieth off per wheel, four times.
    GameObject* winner = PlayerCar();
    Vehicle* w = V(winner);
    Glide(winner, 72.0f);
    Step(1);
    const float before = w->ms_Rigidbody->velocity().z;
    w->CarEngineCloser(true);
    // 0.95 to the fourth power is about 0.815, so 20 m/s (72 km/h) drops to about 16.3 at once,
    // before any further step.
    EXPECT_NEAR(w->ms_Rigidbody->velocity().z, before * std::pow(0.95f, 4.0f), 1e-3f);
    EXPECT_FLOAT_EQ(Wheel(winner, 0)->brakeTorque(), 10000.0f);

    // With the end ramp's tapping switched off, a victory touches neither speed nor brakes, as the
    // roller shows.
    remote->is_level_end_ramp_tap_active = false;
    GameObject* roller = PlayerCar(1);
    Vehicle* r = V(roller);
    r->ms_Rigidbody->SetVelocity({0.0f, 0.0f, 20.0f});
    r->CarEngineCloser(true);
    EXPECT_FLOAT_EQ(r->ms_Rigidbody->velocity().z, 20.0f);
    EXPECT_FLOAT_EQ(Wheel(roller, 0)->brakeTorque(), 0.0f);
}

TEST_F(VehicleTest, FreezeAndRelease) {
    Vehicle* v = V(RivalCar());
    v->EnemyFreezer(true);
    EXPECT_TRUE(v->ms_Rigidbody->isKinematic());
    EXPECT_EQ(v->ms_Rigidbody->collisionDetectionMode(),
              engine::CollisionDetectionMode::ContinuousSpeculative);
    // Release has to undo both changes, the kinematic flag and the collision mode.
    v->EnemyFreezer(false);
    EXPECT_FALSE(v->ms_Rigidbody->isKinematic());
    EXPECT_EQ(v->ms_Rigidbody->collisionDetectionMode(), engine::CollisionDetectionMode::Discrete);
}

TEST_F(VehicleTest, ARivalThatHitsATrapRespawnsBehindWithABlink) {
    Road();
    GameObject* car = RivalCar();
    car->transform()->SetPosition({0.0f, 0.3f, 100.0f});
    Step(30);
    Vehicle* v = V(car);
    // Any gear but first will do, so that the drop to gear 1 can be seen.
    v->currentGear = 4;
    GameObject* trap = GameObject::Create("Spikes");
    trap->tag = "Traps";
    trap->transform()->SetPosition(car->transform()->position());
    auto* box = trap->AddComponent<engine::BoxCollider>();
    box->SetSize({2.0f, 3.0f, 2.0f});
    // As a trigger the box reports the overlap without pushing the car, so the move measured below
    // comes from the respawn.
    box->SetIsTrigger(true);
    Step(2);
    EXPECT_EQ(v->currentGear, 1);
    // The respawn point is 25 behind the hit: 100 - 25 = 75.
    EXPECT_NEAR(car->transform()->position().z, 75.0f, 0.5f);
    const auto renderers = car->GetComponentsInChildren<engine::MeshRenderer>(true);
    ASSERT_FALSE(renderers.empty());
    EXPECT_FALSE(renderers.front()->enabled());  // hidden for the first 0.2 s
    // Four cycles last 1.6 s; the extra 0.1 s lets the last one finish with the renderers back on.
    StepSeconds(1.7f);                           // four cycles of 0.4 s
    for (engine::MeshRenderer* r : renderers) EXPECT_TRUE(r->enabled());
    EXPECT_EQ(v->counter, 0);
}

TEST_F(VehicleTest, TrapRespawnWithNoRoadBelowUsesTheUpwardRay) {
    // A roof over the probe point and nothing under it.
    GameObject* roof = GameObject::Create("Roof");
    // Placed around z = 25, which is 25 behind the car at z = 50. The slab is 1 thick and centred
    // at 80, so its underside is at 79.5, and its width of 10 covers the car's x of 1.
    roof->transform()->SetPosition({0.0f, 80.0f, 25.0f});
    roof->AddComponent<engine::BoxCollider>()->SetSize({10.0f, 1.0f, 10.0f});
    GameObject* car = RivalCar();
    Glide(car, 0.0f);
    car->transform()->SetPosition({1.0f, 50.0f, 50.0f});
    // The body gets the same position as the transform, so the two agree when the step runs.
    car->GetComponent<engine::Rigidbody>()->SetPosition({1.0f, 50.0f, 50.0f});
    Step(1);
    // Called directly, so the test needs no trap object or overlap.
    V(car)->PlayerTrapDamage();
    const engine::Vector3 p = car->transform()->position();
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    EXPECT_NEAR(p.y, 79.5f + 5.0f, 1e-3f);  // the roof's underside, 5 above it
    EXPECT_NEAR(p.z, 25.0f, 1e-3f);
}

}  // namespace
}  // namespace race_test
