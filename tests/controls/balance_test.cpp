// The balance mode: the pedals pitch the car in the air only, tumble and
// untumble pitch it anyway; the ground flag the wheels share; the balance
// hint and its trigger.
#include <cmath>

#include "controls/pedals/balance_tumble.h"
#include "controls/pedals/pedal_input_panel.h"
#include "controls/pedals/pedal_wheel_ground_contact.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/wheel_collider.h"
#include "pedal_fixture.h"

namespace controls_test {
namespace {

using engine::Vector3;

class BalanceTest : public PedalFixture {
  protected:
    // Nose angle above the horizon, degrees.
    static float NoseUpDegrees() {
        const Vector3 f = Player::instance->transform()->forward();
        return std::asin(std::clamp(f.y, -1.0f, 1.0f)) * 57.29578f;
    }
    // Lifts the car `metres` straight up, at rest, so its wheels leave the road.
    static void Lift(float metres) {
        engine::Transform* car = Player::instance->transform();
        const Vector3 at = car->position() + Vector3{0.0f, metres, 0.0f};
        car->SetPosition(at);
        Car().ms_Rigidbody->SetPosition(at);
        Car().ms_Rigidbody->SetVelocity(Vector3{});
        Car().ms_Rigidbody->SetAngularVelocity(Vector3{});
    }
    // Frames until `n` more physics steps have run.
    void PhysicsSteps(int n) {
        const double until = world.time().fixedTime + n * world.time().fixedDeltaTime - 1e-6;
        while (world.time().fixedTime < until) Step(1);
    }
};

TEST_F(BalanceTest, PedalsPitchTheCarInTheAirOnly) {
    // 0.1 s of fixed steps at 160 degrees a second is 16 degrees.
    struct Case {
        const char* remote;
        bool inTheAir;
        bool gas, brake, tumble, untumble;
        float noseUp;  // degrees gained over the steps
    } cases[] = {
        {R"({"gasBreakSystemBalance":true})", true, true, false, false, false, 16.0f},
        {R"({"gasBreakSystemBalance":true})", true, false, true, false, false, -16.0f},
        {R"({"gasBreakSystemBalance":true})", false, true, false, false, false, 0.0f},
        {R"({"gasBreakSystemBalance":true})", false, false, true, false, false, 0.0f},
        {R"({"gasBreakSystemBalance":true})", true, false, false, true, false, 16.0f},
        {R"({"gasBreakSystemBalance":true})", true, false, false, false, true, -16.0f},
        // Without balance mode the pedals never turn the car.
        {R"({"gasBreakSystemActive":true})", true, true, false, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        Remote(c.remote);
        StartLevel(2);
        PedalInputPanel& panel = *PedalInputPanel::instance;
        if (c.inTheAir) {
            Lift(30.0f);
            PhysicsSteps(2);  // a wheel reports the state the previous step left it in
            ASSERT_FALSE(WheelGroundContact::onGround) << "the wheels report the jump";
        } else {
            ASSERT_TRUE(WheelGroundContact::onGround);
        }
        panel.tumble = c.tumble;
        panel.untumble = c.untumble;
        if (c.gas) {
            ASSERT_TRUE(Down("PedalInputPanel.GasButtonDown").ok);
        }
        if (c.brake) {
            ASSERT_TRUE(Down("PedalInputPanel.BrakeButtonDown").ok);
        }
        const float before = NoseUpDegrees();
        PhysicsSteps(5);
        EXPECT_NEAR(NoseUpDegrees() - before, c.noseUp, 1.5f)
            << c.remote << (c.inTheAir ? " air" : " ground") << " gas " << c.gas << " brake "
            << c.brake << " tumble " << c.tumble << " untumble " << c.untumble;
    }
}

TEST_F(BalanceTest, TheGroundFlagFollowsTheLastWheelWritten) {
    Remote(R"({"gasBreakSystemBalance":true})");
    StartLevel(2);
    std::vector<WheelGroundContact*> contacts =
        Player::instance->GetComponentsInChildren<WheelGroundContact>(true);
    ASSERT_EQ(contacts.size(), 4u) << "one per wheel of the player's car";
    for (engine::GameObject* rival : LevelManager::instance->enemyList)
        EXPECT_EQ(rival->GetComponentInChildren<WheelGroundContact>(true), nullptr);
    PhysicsSteps(1);
    EXPECT_TRUE(WheelGroundContact::onGround);
    // Only the last wheel in the air: the last writer decides, the others do not.
    contacts.back()->wheel->transform()->SetLocalPosition(Vector3{0.0f, 20.0f, 0.0f});
    PhysicsSteps(2);
    ASSERT_FALSE(contacts.back()->wheel->isGrounded());
    ASSERT_TRUE(contacts.front()->wheel->isGrounded());
    EXPECT_EQ(WheelGroundContact::onGround, contacts.back()->wheel->isGrounded());
}

TEST_F(BalanceTest, TheTriggerRaisesTheHintUntilTheGas) {
    Remote(R"({"gasBreakSystemBalance":true})");
    tumble::tutorialtrigger = false;
    StartLevel(1);
    engine::GameObject* hint = CanvasChild("PedalInputPanel/Pedals/BalanceTutorial");
    ASSERT_NE(hint, nullptr);
    Step(2);
    EXPECT_FALSE(hint->activeSelf());

    // The road carries the trigger; a volume of it dropped on the car stands in for the drive
    // there.
    ASSERT_NE(engine::GameObject::Find("TumbleTrigger"), nullptr);
    engine::GameObject* volume = engine::GameObject::Create("Probe");
    volume->transform()->SetPosition(Player::instance->transform()->position());
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3{8, 8, 8});
    box->SetIsTrigger(true);
    volume->AddComponent<tumble>();
    Step(3);
    ASSERT_TRUE(tumble::tutorialtrigger);
    EXPECT_TRUE(hint->activeSelf());

    // The flag outlives a reload; only the gas clears it.
    StartLevel(1);
    EXPECT_TRUE(tumble::tutorialtrigger);
    Step(1);
    ASSERT_TRUE(Down("PedalInputPanel.GasButtonDown").ok);
    Step(1);
    EXPECT_FALSE(tumble::tutorialtrigger);
    EXPECT_FALSE(CanvasChild("PedalInputPanel/Pedals/BalanceTutorial")->activeSelf());
}

}  // namespace
}  // namespace controls_test
