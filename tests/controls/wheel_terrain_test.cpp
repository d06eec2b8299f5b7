// The player car on the three kinds of stretch, one car on its own: the
// terrain rules of wheelroadcontrol, the change-timing labels of shiftanim
// and the wheel trail, with the stretch volumes handed to the car directly.
#include <gtest/gtest.h>

#include <string>

#include "../race/car_fixture.h"
#include "controls/pedals/pedal_wheel_ground_contact.h"
#include "controls/wheels/shiftanim.h"
#include "controls/wheels/wheel_car_parts.h"
#include "controls/wheels/wheel_road_control.h"
#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "race/level_manager.h"
#include "race/vehicle.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Puts one player car in an otherwise bare scene and keeps pointers to the components the tests
// drive. SetUp order matters: the label objects must exist before the car starts, because they are
// looked up by name. If one of the two ASSERTs fails, gtest skips the test body, so no test runs
// with a null road or anim.
class WheelTerrainTest : public race_test::CarFixture {
  protected:
    void SetUp() override {
        CarFixture::SetUp();
        // The labels' owner is found by name when the car starts.
        shift = GameObject::Create("Shift");
        // Both labels are created hidden, so a visible one has been switched on since.
        GameObject::Create("Perfect", shift)->SetActive(false);
        GameObject::Create("Late", shift)->SetActive(false);
        car = PlayerCar();
        AddWheelTransformParts(car);
        // As the race dresses the player car: each wheel reports its ground contact.
        for (engine::WheelCollider* wheel :
             car->GetComponentsInChildren<engine::WheelCollider>(true))
            wheel->gameObject()->AddComponent<WheelGroundContact>()->wheel = wheel;
        road = car->GetComponent<wheelroadcontrol>();
        anim = car->GetComponent<shiftanim>();
        vehicle = car->GetComponent<Vehicle>();
        ASSERT_NE(road, nullptr);
        ASSERT_NE(anim, nullptr);
    }

    // A trigger volume with `tag`, far from the car: it is handed to the car, never touched.
    engine::Collider* Volume(const char* tag) {
        GameObject* go = GameObject::Create(tag);
        go->tag = tag;
        go->transform()->SetPosition({100.0f, -500.0f, 0.0f});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        return box;
    }

    // Calls both enter handlers by hand, in the order road, then anim. No exit call is sent for
    // the stretch before, so going from one stretch to the next depends on the enter handler
    // alone.
    void Enter(const char* tag) {
        engine::Collider* v = Volume(tag);
        road->OnTriggerEnter(v);
        anim->OnTriggerEnter(v);
    }

    WheelCarParts Parts() const { return WheelCarParts::Of(car); }

    // Shows one wheel set, as the selector does.
    void Show(WheelSetKind kind) {
        WheelCarParts p = Parts();
        // The enum value doubles as the index into `sets`, so exactly one of the three roots ends
        // up active.
        for (int i = 0; i < 3; ++i) p.sets[i].root->SetActive(i == static_cast<int>(kind));
    }

    // True only when each wheel has exactly the fixed brake motor torque and a brake torque within
    // 0.5 of 5 x KMh, so 299.5 to 300.5 at 60 km/h. The first wheel that differs ends the check
    // and leaves its value in `why`. On success `why` is not written, so it may still hold older
    // text.
    bool Braking(std::string& why) const {
        for (engine::WheelCollider* w : vehicle->_wheels.wheels) {
            if (w->motorTorque() != wheelroadcontrol::kBrakeMotorTorque) {
                why = "motor " + std::to_string(w->motorTorque());
                return false;
            }
            if (std::abs(w->brakeTorque() - 5.0f * vehicle->KMh) > 0.5f) {
                why = "brake " + std::to_string(w->brakeTorque());
                return false;
            }
        }
        return true;
    }

    GameObject* shift = nullptr;
    GameObject* car = nullptr;
    wheelroadcontrol* road = nullptr;
    shiftanim* anim = nullptr;
    Vehicle* vehicle = nullptr;
};

// Runs all nine pairs of stretch and wheel set on one car. Only the three matching pairs may
// drive; the other six must brake. The cases share the car, so each must also undo what the one
// before left on the wheels.
TEST_F(WheelTerrainTest, TheWrongWheelsBrakeHardAndTheMatchingOnesDrive) {
    struct Case {
        const char* stretch;
        WheelSetKind shown;
        bool brakes;
    };
    // The ice tag is spelled with a dotless ı, here and in the member `ıce`. A plain i would be a
    // different tag.
    const Case cases[] = {
        {"ıcearea", WheelSetKind::Normal, true},     {"ıcearea", WheelSetKind::Water, true},
        {"ıcearea", WheelSetKind::Ice, false},       {"waterarea", WheelSetKind::Normal, true},
        {"waterarea", WheelSetKind::Ice, true},      {"waterarea", WheelSetKind::Water, false},
        {"normalarea", WheelSetKind::Ice, true},     {"normalarea", WheelSetKind::Water, true},
        {"normalarea", WheelSetKind::Normal, false},
    };
    Glide(car, 80.0f);
    vehicle->currentGear = 3;
    Step(2);  // the speed is read once a frame
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stretch) + " with set " + std::to_string(int(c.shown)));
        LevelManager::gameState = GameState::Normal;
        Enter(c.stretch);
        Show(c.shown);
        // The speed is set again for each case, since a braking case before it would have slowed
        // the car and the torque checks need about 80 km/h.
        Glide(car, 80.0f);
        Step(1);
        ASSERT_NEAR(vehicle->KMh, 80.0f, 0.5f);
        std::string why;
        if (c.brakes) {
            // The tolerance of 3 fits the speed check above: 79.5 to 80.5 km/h gives 397.5 to
            // 402.5, inside 397 to 403.
            EXPECT_TRUE(Braking(why)) << why;
            // 5 N·m per km/h: 400 at 80 km/h.
            EXPECT_NEAR(vehicle->_wheels.wheels[2]->brakeTorque(), 400.0f, 3.0f);
        } else {
            // Driving means more than no brake: the motor torque must be back at what the vehicle
            // itself computes for that wheel, not the fixed value used for braking.
            for (engine::WheelCollider* w : vehicle->_wheels.wheels) {
                EXPECT_EQ(w->brakeTorque(), 0.0f);
                EXPECT_NEAR(w->motorTorque(), vehicle->VehicleTorque(w), 1e-3f);
            }
        }
    }
    // Before the race runs the terrain does nothing.
    Enter("ıcearea");
    Show(WheelSetKind::Normal);
    // Ice with the normal wheels brakes in the table above, so only the game state can keep the
    // brakes off here. The state changes before any step runs, and the torques are zeroed by hand,
    // so a value other than zero afterwards would come from the two steps.
    LevelManager::gameState = GameState::BeforeStart;
    for (engine::WheelCollider* w : vehicle->_wheels.wheels) w->SetBrakeTorque(0.0f);
    Step(2);
    for (engine::WheelCollider* w : vehicle->_wheels.wheels) EXPECT_EQ(w->brakeTorque(), 0.0f);
}

// First brings the car into the full wrong-wheels state, then enters a volume that belongs to no
// stretch and expects every part of that state to be gone. The next test is the counterpart: a
// pickup's tag must change nothing.
TEST_F(WheelTerrainTest, AnUnrelatedVolumeLeavesTheCarInNoStretch) {
    Glide(car, 60.0f);
    LevelManager::gameState = GameState::Normal;
    Enter("normalarea");
    Show(WheelSetKind::Ice);
    Step(3);
    std::string why;
    // Without this check the second half could pass on a car that had never braked.
    ASSERT_TRUE(Braking(why)) << why;
    WheelCarParts p = Parts();
    EXPECT_TRUE(p.set(WheelSetKind::Ice).struggle->isPlaying());
    EXPECT_TRUE(p.bodyAnimator->enabled());
    EXPECT_TRUE(p.set(WheelSetKind::Ice).animator->enabled());

    Enter("Untagged");
    Step(2);
    EXPECT_FALSE(road->normal || road->water || road->ıce);
    for (engine::WheelCollider* w : vehicle->_wheels.wheels) {
        EXPECT_EQ(w->brakeTorque(), 0.0f) << "the last brake must not hold the car";
        // The motor torque has to be released as well as the brake; a wheel left at the fixed
        // braking value would not drive.
        EXPECT_NE(w->motorTorque(), wheelroadcontrol::kBrakeMotorTorque);
    }
    EXPECT_FALSE(p.set(WheelSetKind::Ice).struggle->isPlaying());
    EXPECT_FALSE(p.set(WheelSetKind::Water).struggle->isPlaying());
    EXPECT_FALSE(p.waterStruggle->isPlaying());
    EXPECT_FALSE(p.bodyAnimator->enabled());
    EXPECT_FALSE(p.set(WheelSetKind::Ice).animator->enabled());
}

// Coins and keys lie along the stretches; the wrong wheels stay braked past them.
TEST_F(WheelTerrainTest, APickupInsideAStretchLeavesTheStretchAsItWas) {
    struct Case {
        const char* stretch;
        WheelSetKind shown;  // the wrong set for the stretch
        const char* pickup;
    };
    const Case cases[] = {
        {"waterarea", WheelSetKind::Normal, "Money"},
        {"ıcearea", WheelSetKind::Normal, "Money"},
        {"ıcearea", WheelSetKind::Water, "ches"},
        {"normalarea", WheelSetKind::Ice, "Money"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stretch) + " past " + c.pickup);
        LevelManager::gameState = GameState::Normal;
        Enter(c.stretch);
        Show(c.shown);
        Glide(car, 60.0f);
        Step(2);
        std::string why;
        ASSERT_TRUE(Braking(why)) << why;
        // The flags are copied before the pickup and compared one by one after it, so a pickup
        // that cleared one or set another would show even if the car still braked.
        const bool water = road->water, ice = road->ıce, normal = road->normal;
        Enter(c.pickup);
        // Braking slows the car, so the speed is set back to 60 and the second check again expects
        // about 300 per wheel.
        Glide(car, 60.0f);
        Step(2);
        EXPECT_EQ(road->water, water);
        EXPECT_EQ(road->ıce, ice);
        EXPECT_EQ(road->normal, normal);
        EXPECT_TRUE(Braking(why)) << why;
    }
}

TEST_F(WheelTerrainTest, WaterSinksTheWrongWheelsAndTheWaterWheelsLevelTheCarAgain) {
    WheelCarParts p = Parts();
    // The body's own rest height is read before any water, because it need not be zero. The wheel
    // roots are compared with zero directly.
    const Vector3 rest = p.body->localPosition();
    Glide(car, 50.0f);
    LevelManager::gameState = GameState::Normal;
    Enter("waterarea");
    Show(WheelSetKind::Normal);
    // Sinking takes time, so the test waits two seconds before it measures and then allows one
    // second for the way back up.
    StepSeconds(2.0f);
    EXPECT_LT(p.body->localPosition().y, rest.y - 0.5f);
    EXPECT_LT(p.set(WheelSetKind::Normal).root->transform()->localPosition().y, -0.5f);
    EXPECT_GT(engine::Quaternion::Angle(p.body->localRotation(), engine::Quaternion::identity()),
              8.0f);
    // Angle has no sign, so the check above cannot tell nose down from nose up. Being nearer to
    // -13 than to +13 degrees settles it: a pitch of -10 is 3 away from the first and 23 from the
    // second.
    EXPECT_LT(
        engine::Quaternion::Angle(p.body->localRotation(), engine::Quaternion::Euler(-13, 0, 0)),
        engine::Quaternion::Angle(p.body->localRotation(), engine::Quaternion::Euler(13, 0, 0)))
        << "nose down";
    EXPECT_TRUE(p.waterStruggle->isPlaying());
    EXPECT_FALSE(p.set(WheelSetKind::Water).matching->isPlaying());

    Show(WheelSetKind::Water);
    StepSeconds(1.0f);
    EXPECT_NEAR(p.body->localPosition().y, rest.y, 0.01f);
    // The normal set is hidden by now, but its root must still rise to zero, or it would be sunk
    // when next shown.
    EXPECT_NEAR(p.set(WheelSetKind::Normal).root->transform()->localPosition().y, 0.0f, 0.01f);
    EXPECT_FALSE(p.waterStruggle->isPlaying());
    EXPECT_TRUE(p.set(WheelSetKind::Water).matching->isPlaying());
    for (engine::WheelCollider* w : vehicle->_wheels.wheels) EXPECT_EQ(w->brakeTorque(), 0.0f);
}

TEST_F(WheelTerrainTest, TheChangeIsRatedPerfectJustInsideAStretchAndLateFurtherOn) {
    struct Case {
        float d;        // m into the ice stretch
        bool iceShown;  // the matching set
        bool changing;  // the first switch effect is playing
        bool perfect, late;
    };
    // Perfect needs the matching set, a change under way and a depth in a narrow band: 0.7 m
    // counts, 0.3 and 1.2 do not. Late needs the wrong set, no change under way and more than 2 m:
    // 2.5 counts, 1.5 does not.
    const Case cases[] = {
        {0.7f, true, true, true, false},
        {0.7f, true, false, false, false},  // matching, but no change under way: nothing to rate
        {0.3f, true, true, false, false},   // too early to count
        {1.2f, true, true, false, false},   // too late for perfect, and matching: not late either
        {2.5f, false, false, false, true},
        {1.5f, false, false, false, false},  // not 2 m in yet
        {2.5f, false, true, false, false},   // a change is under way
    };
    Glide(car, 40.0f);
    Step(1);
    LevelManager::gameState = GameState::Normal;
    engine::Collider* ice = Volume("ıcearea");
    engine::ParticleSystem* change = Parts().switchEffects[0];
    for (const Case& c : cases) {
        SCOPED_TRACE("d " + std::to_string(c.d) + (c.iceShown ? " ice shown" : " normal shown") +
                     (c.changing ? " changing" : ""));
        // No time passes between cases, so a label shown by one would still be up in the next
        // unless it is hidden here.
        anim->perfectLabel()->SetActive(false);
        anim->lateLabel()->SetActive(false);
        // Depth is measured from where the car was when it entered, not from the volume, which
        // lies far away. Entering at z = 100 and moving to 100.7 gives d = 0.7, so the enter call
        // must come before the move.
        car->transform()->SetPosition({0.0f, 50.0f, 100.0f});
        anim->OnTriggerEnter(ice);
        Show(c.iceShown ? WheelSetKind::Ice : WheelSetKind::Normal);
        if (c.changing)
            change->Play();
        else
            change->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
        car->transform()->SetPosition({0.0f, 50.0f, 100.0f + c.d});
        anim->OnTriggerStay(ice);
        EXPECT_EQ(anim->perfectLabel()->activeSelf(), c.perfect);
        EXPECT_EQ(anim->lateLabel()->activeSelf(), c.late);
    }
    // A label shows for 0.6 s.
    Show(WheelSetKind::Normal);
    // The car still stands 2.5 m in from the last case. With the normal set shown and the effect
    // stopped, this repeats the row that rates late.
    change->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    anim->OnTriggerStay(ice);
    ASSERT_TRUE(anim->lateLabel()->activeSelf());
    StepSeconds(0.5f);
    EXPECT_TRUE(anim->lateLabel()->activeSelf());
    // 0.5 + 0.15 = 0.65 s, just past the label's time, so the two checks bracket the 0.6 s from
    // both sides.
    StepSeconds(0.15f);
    EXPECT_FALSE(anim->lateLabel()->activeSelf());
}

TEST_F(WheelTerrainTest, TheTrailEmitsOnlyWhileTheWheelsAreOnTheGround) {
    Road();
    // Starts the car just above the road and gives it a second to settle, so that the wheels touch
    // before the flag is read.
    car->transform()->SetPosition({0.0f, 0.5f, 50.0f});
    StepSeconds(1.0f);
    auto* trail = car->transform()
                      ->Find("Wheels/Normal/Trail")
                      ->gameObject()
                      ->GetComponent<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->emitting);
    Glide(car, 30.0f);  // lifted 50 m above the road
    Step(4);            // the flag follows the wheels one physics step late
    EXPECT_FALSE(trail->emitting);
}

}  // namespace
