// A wheel-transformation rival on a stretch: slowed while its wheels do not
// suit it, changed over after a pause while it leads the player, at once
// while it trails.
#include "race/enemy_wheel_control.h"

#include "car_fixture.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "race/vehicle.h"

namespace race_test {
namespace {

using engine::GameObject;
using Set = enemywheelcontrol::WheelSet;

class WheelRivalTest : public CarFixture {
  protected:
    // A rival in lane 1 showing ice wheels, `lead` metres ahead of the player, at 36 km/h.
    enemywheelcontrol* IceRival(float lead) {
        Road();
        GameObject* player = PlayerCar();
        player->transform()->SetPosition({0.0f, 0.1f, 20.0f});
        GameObject* rival = RivalCar(3, CarRole::TransformRival);
        rival->transform()->SetPosition({-5.0f, 0.1f, 20.0f + lead});
        rival->transform()->Find("Wheels/Normal")->gameObject()->SetActive(false);
        rival->transform()->Find("Wheels/Ice")->gameObject()->SetActive(true);
        Step(20);
        rival->GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 0.0f, 10.0f});
        LevelManager::gameState = GameState::Normal;
        return rival->GetComponent<enemywheelcontrol>();
    }
    static void Stretch(const char* tag, engine::Vector3 at) {
        GameObject* s = GameObject::Create(tag);
        s->tag = tag;
        s->transform()->SetPosition(at);
        auto* box = s->AddComponent<engine::BoxCollider>();
        box->SetSize({4.0f, 4.0f, 60.0f});
        box->SetIsTrigger(true);
    }
};

TEST_F(WheelRivalTest, IceWheelsOnANormalStretchAreSlowedUntilTheChange) {
    enemywheelcontrol* rival = IceRival(5.0f);
    ASSERT_EQ(rival->shownSet(), Set::Ice);
    Stretch("normalarea", rival->transform()->position());
    Step(3);
    EXPECT_FLOAT_EQ(rival->time, 2.5f);  // ahead of the player: the change takes its time
    for (engine::WheelCollider* w : rival->vehicle->_wheels.wheels) {
        EXPECT_FLOAT_EQ(w->motorTorque(), -100.0f);
        EXPECT_NEAR(w->brakeTorque(), 20.0f * rival->vehicle->KMh, 20.0f);
    }
    EXPECT_EQ(rival->shownSet(), Set::Ice);
    StepSeconds(2.6f);
    EXPECT_EQ(rival->shownSet(), Set::Normal);
    EXPECT_TRUE(rival->transform()->Find("Wheels/Normal")->gameObject()->activeSelf());
    EXPECT_FALSE(rival->transform()->Find("Wheels/Ice")->gameObject()->activeSelf());
    for (engine::WheelCollider* w : rival->vehicle->_wheels.wheels)
        EXPECT_FLOAT_EQ(w->brakeTorque(), 0.0f);
}

TEST_F(WheelRivalTest, ARivalBehindThePlayerChangesAtOnce) {
    enemywheelcontrol* rival = IceRival(-5.0f);
    Stretch("waterarea", rival->transform()->position());
    Step(3);
    EXPECT_FLOAT_EQ(rival->time, 0.0f);
    EXPECT_EQ(rival->shownSet(), Set::Water);
    EXPECT_TRUE(rival->inWater);
}

}  // namespace
}  // namespace race_test
