// The pedal panel in the real race scene: which levels show it, what a press
// of gas or brake does to the race, the car and the drive model, and its look.
#include "controls/pedals/pedal_input_panel.h"

#include "controls/pedals/pedal_brake_lights.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "pedal_fixture.h"

namespace controls_test {
namespace {

// Plays the race through the pedals' handler names and checks what each press and release does to
// the race state, the car, the held flags in Vehicle and the panel's look. Remote values are set
// before the level loads; StartLevel then taps the start button and, past level 1, waits for the
// race to run, after which Down and Up work the pedals. Checks right after a press cover what the
// handler does itself, while speed, torque, drag and the dashboard are read after stepped frames.
constexpr const char* kGasDown = "PedalInputPanel.GasButtonDown";
constexpr const char* kGasUp = "PedalInputPanel.GasButtonUp";
constexpr const char* kBrakeDown = "PedalInputPanel.BrakeButtonDown";
constexpr const char* kBrakeUp = "PedalInputPanel.BrakeButtonUp";

using PedalPanelTest = PedalFixture;

TEST_F(PedalPanelTest, TheStartButtonShowsThePedalsOnPedalLevelsOnly) {
    struct Case {
        const char* remote;
        int level;
        bool pedals;
    } cases[] = {
        {R"({"gasBreakSystemActive":true})", 2, true},
        {R"({"gasBreakSystemActive":true})", 5, false},  // boss levels keep the gearbox
        {R"({"gasBreakSystemActive":false})", 2, false},
        {R"({"gasBreakSystemBalance":true})", 1, true},  // balance mode: every level
    };
    for (const Case& c : cases) {
        Remote(c.remote);
        LoadAndSettle(c.level);
        // Find fails while the control isn't active, so a failed lookup stands for a hidden pedal
        // here and below.
        EXPECT_FALSE(engine::HandlerTargets::Find(kGasDown)) << "hidden behind the start screen";
        ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
        EXPECT_EQ(static_cast<bool>(engine::HandlerTargets::Find(kGasDown)), c.pedals)
            << c.remote << " level " << c.level;
        EXPECT_EQ(static_cast<bool>(engine::HandlerTargets::Find(kBrakeDown)), c.pedals);
    }
}

TEST_F(PedalPanelTest, OnLevelOneTheGasStartsTheRaceAndTheBrakeDoesNot) {
    Remote(R"({"gasBreakSystemBalance":true})");
    StartLevel(1);
    // StartLevel returns right after the tap on level 1, so these frames show that the race
    // doesn't start by itself.
    Step(30);
    ASSERT_EQ(LevelManager::gameState, GameState::BeforeStart) << "no countdown on level 1";
    // The brake is held over several frames, so neither the press nor the holding may start the
    // race or engage a gear.
    ASSERT_TRUE(Down(kBrakeDown).ok);
    Step(5);
    ASSERT_TRUE(Up(kBrakeUp).ok);
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);
    EXPECT_EQ(Car().currentGear, 0);
    ASSERT_TRUE(Down(kGasDown).ok);
    // Checked without a step: the press itself must start the race and engage first gear.
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
    EXPECT_EQ(Car().currentGear, 1);
}

TEST_F(PedalPanelTest, GasInNeutralEngagesFirstAndDrivesTheCarOnlyWhileHeld) {
    Remote(R"({"gasBreakSystemActive":true})");
    StartLevel(2);
    PedalInputPanel& panel = *PedalInputPanel::instance;
    ASSERT_EQ(Car().currentGear, 0);
    ASSERT_TRUE(Down(kGasDown).ok);
    EXPECT_EQ(Car().currentGear, 1);
    EXPECT_TRUE(panel.gas);
    EXPECT_TRUE(Vehicle::pedalGasHeld) << "the drive model reads the held gas";
    // Held, the pedal is fainter and smaller, with alpha 0.64 and scale 3.6; released, it returns
    // to 1.0 and 5.0.
    EXPECT_FLOAT_EQ(panel.gascolor->color.a, 0.64f);
    EXPECT_FLOAT_EQ(panel.gaspedal->transform()->localScale().x, 3.6f);
    StepSeconds(2.0f);
    const float driven = Car().KMh;
    EXPECT_GT(driven, 30.0f);
    EXPECT_GT(Car().currentGear, 1) << "the automatic gearbox shifts up";

    ASSERT_TRUE(Up(kGasUp).ok);
    EXPECT_FALSE(panel.gas);
    EXPECT_FALSE(Vehicle::pedalGasHeld);
    EXPECT_FLOAT_EQ(panel.gascolor->color.a, 1.0f);
    EXPECT_FLOAT_EQ(panel.gaspedal->transform()->localScale().x, 5.0f);
    // The wheels get their torque as the car steps, so the release needs frames before it shows
    // there.
    Step(2);
    for (engine::WheelCollider* w : Car()._wheels.wheels)
        EXPECT_EQ(w->motorTorque(), 0.0f) << "released: the car coasts";
}

// Between the pedals the race reads as the car drives: its speed, the gear the
// automatic gearbox is in and the engine speed; behind a held pedal its plate.
TEST_F(PedalPanelTest, TheDashboardShowsSpeedAndGearAndAHeldPedalLooksHeld) {
    Remote(R"({"gasBreakSystemActive":true})");
    StartLevel(2);
    auto text = [](const char* path) {
        return CanvasChild(std::string("PedalInputPanel/Pedals/Dashboard/") + path)
            ->GetComponent<engine::Text>()
            ->text;
    };
    engine::GameObject* gasHeld = CanvasChild("PedalInputPanel/Pedals/GasHeld");
    engine::GameObject* brakeHeld = CanvasChild("PedalInputPanel/Pedals/BrakeHeld");
    // A frame runs before the labels are read, so they show the state of the started race, with
    // gear 0 written as N.
    Step(1);
    EXPECT_EQ(text("Kmh"), "0");
    EXPECT_EQ(text("Gear"), "N");
    EXPECT_FALSE(gasHeld->activeInHierarchy());

    ASSERT_TRUE(Down(kGasDown).ok);
    StepSeconds(2.0f);
    ASSERT_GT(Car().currentGear, 1);
    // The speed is cut to a whole number, not rounded: 57.9 reads 57.
    EXPECT_EQ(text("Kmh"), std::to_string(static_cast<int>(Car().KMh)));
    EXPECT_EQ(text("Gear"), std::to_string(Car().currentGear));
    auto* bar =
        CanvasChild("PedalInputPanel/Pedals/Dashboard/RevBar/Fill")->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(bar->fillAmount(), Player::instance->devir);
    EXPECT_GT(bar->fillAmount(), 0.0f);
    EXPECT_TRUE(gasHeld->activeInHierarchy()) << "the held gas shows its plate";
    EXPECT_FALSE(brakeHeld->activeInHierarchy());

    // The gas is released before the brake is pressed, so each plate is seen to follow its own
    // pedal.
    ASSERT_TRUE(Up(kGasUp).ok);
    ASSERT_TRUE(Down(kBrakeDown).ok);
    Step(1);
    EXPECT_FALSE(gasHeld->activeInHierarchy());
    EXPECT_TRUE(brakeHeld->activeInHierarchy());
    ASSERT_TRUE(Up(kBrakeUp).ok);
    Step(1);
    EXPECT_FALSE(brakeHeld->activeInHierarchy());
}

// On the flat start of the road a released gas coasts from the next step:
// the wheels the gas spun past the road must not drive the car on.
TEST_F(PedalPanelTest, ReleasedGasCoastsAtOnce) {
    Remote(R"({"gasBreakSystemActive":true})");
    // Both a long and a short hold are tried, each from a fresh start of the level.
    for (float heldSeconds : {3.0f, 0.5f}) {
        SCOPED_TRACE(std::to_string(heldSeconds) + " s of gas");
        StartLevel(2);
        ASSERT_TRUE(Down(kGasDown).ok);
        StepSeconds(heldSeconds);
        ASSERT_TRUE(Up(kGasUp).ok);
        const float released = Car().KMh;
        // Guards the checks below, which would say little about a car that had barely moved.
        ASSERT_GT(released, 5.0f);
        float fastest = 0.0f;
        for (int i = 0; i < 120; ++i) {
            Step(1);
            // The highest speed after the release is kept, since a short surge could be gone again
            // by the last frame.
            fastest = std::max(fastest, Car().KMh);
        }
        // Released at 60 km/h, the car may never pass 60.1 and must still do more than 54 at the
        // end.
        EXPECT_LE(fastest, released + 0.1f);
        EXPECT_GT(Car().KMh, 0.9f * released) << "coasting, not braking";
    }
}

TEST_F(PedalPanelTest, BrakeHardensOnlyInGearAndDragsWhileHeld) {
    Remote(R"({"gasBreakSystemActive":true})");
    StartLevel(2);
    PedalInputPanel& panel = *PedalInputPanel::instance;
    const float created = Car().brakeForce;
    // Had the car started with a brake force of 1, the later check for 1 couldn't show that the
    // press set it.
    ASSERT_NE(created, 1.0f);

    // In neutral the press is a brake (lamps, look) but leaves the brake force.
    ASSERT_TRUE(Down(kBrakeDown).ok);
    EXPECT_TRUE(panel.brake);
    EXPECT_TRUE(Vehicle::pedalBrakeHeld);
    EXPECT_FLOAT_EQ(Car().brakeForce, created);
    ASSERT_NE(panel.lamb, nullptr) << "the player's car has brake lamps";
    // The lamps glow red from the press and go black with the release, both without a frame in
    // between.
    EXPECT_EQ(panel.lamb->GetColor("_EmissionColor"), engine::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(panel.brakecolor->color.a, 0.64f);
    ASSERT_TRUE(Up(kBrakeUp).ok);
    EXPECT_EQ(panel.lamb->GetColor("_EmissionColor"), engine::Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(panel.breakpedal->transform()->localScale().y, 5.0f);

    // In gear the first press sets it to 1 for the rest of the scene.
    ASSERT_TRUE(Down(kGasDown).ok);
    // Driving first puts the car in gear, which is what makes the next brake press change the
    // force.
    StepSeconds(2.0f);
    ASSERT_TRUE(Up(kGasUp).ok);
    ASSERT_TRUE(Down(kBrakeDown).ok);
    EXPECT_FLOAT_EQ(Car().brakeForce, 1.0f);
    Step(2);
    EXPECT_FLOAT_EQ(Car().ms_Rigidbody->drag(), 1.0f) << "the drive model drags by the brake force";
    ASSERT_TRUE(Up(kBrakeUp).ok);
    Step(2);
    // The release ends the drag but not the setting: the brake force stays 1, and only the held
    // pedal turns it into drag.
    EXPECT_FLOAT_EQ(Car().ms_Rigidbody->drag(), 0.0f);
    EXPECT_FLOAT_EQ(Car().brakeForce, 1.0f);
}

TEST_F(PedalPanelTest, BrakingSlowsTheCarFasterThanCoasting) {
    Remote(R"({"gasBreakSystemActive":true})");
    // Returns the km/h lost in one second after three seconds of gas, with or without the brake.
    // Both runs reload the level and release the gas first, so the brake is their only difference.
    // It uses EXPECT because ASSERT can't be used in a function that returns a value.
    auto lossOver = [&](bool brake) {
        StartLevel(2);
        EXPECT_TRUE(Down(kGasDown).ok);
        StepSeconds(3.0f);
        EXPECT_TRUE(Up(kGasUp).ok);
        if (brake) {
            EXPECT_TRUE(Down(kBrakeDown).ok);
        }
        const float before = Car().KMh;
        StepSeconds(1.0f);
        if (brake) {
            EXPECT_TRUE(Up(kBrakeUp).ok);
        }
        return before - Car().KMh;
    };
    const float coasting = lossOver(false);
    const float braking = lossOver(true);
    // If coasting loses 4 km/h, braking must lose more than 24.
    EXPECT_GT(braking, coasting + 20.0f) << "coasting lost " << coasting << " km/h";
}

TEST_F(PedalPanelTest, TheHintShowsOnLevelTwoUntilTheGas) {
    Remote(R"({"gasBreakSystemActive":true})");
    StartLevel(3);
    // The hint's own flag is checked, so it is off itself and not just hidden along with a parent.
    EXPECT_FALSE(CanvasChild("PedalInputPanel/Pedals/GasBreakTutorial")->activeSelf());

    StartLevel(2);
    engine::GameObject* hint = CanvasChild("PedalInputPanel/Pedals/GasBreakTutorial");
    engine::GameObject* shade = CanvasChild("PedalInputPanel/Pedals/Background");
    // In the hierarchy this time: the hint and every parent must be active for the player to see
    // it.
    ASSERT_TRUE(hint->activeInHierarchy());
    ASSERT_TRUE(shade->activeInHierarchy());
    ASSERT_TRUE(Down(kGasDown).ok) << "the hint and its shade never block the pedals";
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(shade->activeSelf());
}

TEST_F(PedalPanelTest, CleanInterfaceGasGoesClearAndHidesTheBrake) {
    LevelManager::emptyGearArea = true;  // the debug option, set before its reload
    StartLevel(2);
    ASSERT_TRUE(Down(kGasDown).ok);
    PedalInputPanel& panel = *PedalInputPanel::instance;
    // The held gas goes to alpha 0 here instead of the usual 0.64, yet it still has to take the
    // release below.
    EXPECT_FLOAT_EQ(panel.gascolor->color.a, 0.0f);
    EXPECT_FALSE(panel.breakpedal->activeSelf());
    ASSERT_TRUE(Up(kGasUp).ok);
    EXPECT_FLOAT_EQ(panel.gascolor->color.a, 1.0f);
}

TEST_F(PedalPanelTest, AReloadWithAPedalHeldLeavesNothingHeld) {
    Remote(R"({"gasBreakSystemActive":true})");
    StartLevel(2);
    ASSERT_TRUE(Down(kGasDown).ok);
    ASSERT_TRUE(Down(kBrakeDown).ok);
    // The scene is reloaded with no release for either pedal. The held flags are static in Vehicle
    // and outlive the scene's objects, so the load has to clear them; no frame is stepped before
    // the check.
    world.LoadSceneNow(0);
    EXPECT_FALSE(Vehicle::pedalGasHeld);
    EXPECT_FALSE(Vehicle::pedalBrakeHeld);
}

TEST_F(PedalPanelTest, TheFinishHidesThePanel) {
    Remote(R"({"gasBreakSystemActive":true, "ontherun_open_level_two": false})");
    StartLevel(2);
    ASSERT_TRUE(Down(kGasDown).ok);
    // Steps until the race leaves Normal, with a cap of 3600 frames so a car that never finishes
    // fails the check below instead of hanging the test.
    for (int i = 0; i < 60 * 60 && LevelManager::gameState == GameState::Normal; ++i) Step(1);
    EXPECT_EQ(LevelManager::gameState, GameState::Victory) << "held gas wins level 2";
    // The gas is still held at the finish, so the panel has to go away without waiting for a
    // release.
    EXPECT_FALSE(engine::HandlerTargets::Find(kGasDown));
    EXPECT_FALSE(CanvasChild("PedalInputPanel/Pedals")->activeSelf());
}

}  // namespace
}  // namespace controls_test
