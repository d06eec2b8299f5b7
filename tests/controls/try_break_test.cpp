// The gearbox brake button: hidden with its hints unless the remote switch is
// on, where it puts itself and the gearbox panels, and what a press and a
// release do to the player's wheels.
#include "controls/pedals/try_break.h"

#include "controls/pedals/try_break_braktutorial.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "pedal_fixture.h"
#include "race/race_automation.h"

namespace controls_test {
namespace {

using engine::RectTransform;
using engine::Vector2;

// HandlerTargets finds the button's press and release under these names; finding nothing under
// kDown is how the tests tell that the button cannot be pressed.
constexpr const char* kDown = "tryBreak.BrakeButtonDown";
constexpr const char* kUp = "tryBreak.BrakeButtonUp";

class TryBreakTest : public PedalFixture {
  protected:
    // Drives the gearbox level in first gear until it reaches `kmh`.
    void DriveTo(float kmh) {
        ASSERT_TRUE(RaceAutomation::Shift(1).empty());
        // Gives up after 600 frames, about 10 s, so a car that cannot reach the speed fails the
        // check below and does not hang the test.
        for (int i = 0; i < 600 && Car().KMh < kmh; ++i) Step(1);
        ASSERT_GE(Car().KMh, kmh);
    }
    // Turns an offset from the middle of the canvas's top edge into a position; a negative y goes
    // down. On a 1000 by 2000 canvas, (100, -300) becomes (600, 1700).
    static Vector2 FromTop(Vector2 offset) {
        const RectTransform* root =
            engine::GameObject::Find("Canvas")->GetComponent<RectTransform>();
        return Vector2{root->size().x * 0.5f + offset.x, root->size().y + offset.y};
    }
};

// Each axis is checked on its own, to within 0.01, so a failure tells which one is off.
void ExpectNear(Vector2 got, Vector2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

// No remote setting is sent here, so this covers the default, in which the switch is off.
TEST_F(TryBreakTest, OffTheButtonAndItsHintsNeverShow) {
    for (int level : {1, 3}) {
        LoadAndSettle(level);
        engine::GameObject* pedal = CanvasChild("TryBreak/BrakePedal");
        ASSERT_NE(pedal, nullptr);
        const char* hints[] = {"TryBreak/BrakeTutorial", "GearBreakTutorial/Hint",
                               "GearBreakTutorial/Image", "GearBreakTutorial/Hint2"};
        ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
        for (int frame = 0; frame < 300; ++frame) {
            // First gear goes in only at frame 200, so the hints are watched frame by frame both
            // before and after a shift.
            if (frame == 200) {
                ASSERT_TRUE(RaceAutomation::Shift(1).empty());
            }
            Step(1);
            ASSERT_FALSE(pedal->activeInHierarchy()) << "level " << level << " frame " << frame;
            for (const char* h : hints)
                ASSERT_FALSE(CanvasChild(h)->activeInHierarchy()) << h << " frame " << frame;
        }
        EXPECT_FALSE(engine::HandlerTargets::Find(kDown));
    }
}

TEST_F(TryBreakTest, OnTheButtonShowsWithTheGearboxOnly) {
    // With the pedals switched on, level 3 is driven without the gearbox and so has no brake
    // button; level 5 is a boss level, which keeps both even with the pedal switch on.
    struct Case {
        const char* remote;
        int level;
        bool shown;
    } cases[] = {
        {R"({"gearBreakSystemActive":true})", 3, true},
        {R"({"gearBreakSystemActive":true, "gasBreakSystemActive":true})", 3, false},  // pedals
        {R"({"gearBreakSystemActive":true, "gasBreakSystemActive":true})", 5, true},   // boss
    };
    for (const Case& c : cases) {
        Remote(c.remote);
        StartLevel(c.level);
        Step(1);
        EXPECT_EQ(static_cast<bool>(engine::HandlerTargets::Find(kDown)), c.shown)
            << c.remote << " level " << c.level;
        EXPECT_EQ(CanvasChild("TryBreak/BrakeTutorial")->activeInHierarchy(), c.shown);
    }
}

TEST_F(TryBreakTest, TheFirstLevelHintWaitsForTheFirstGear) {
    Remote(R"({"gearBreakSystemActive":true})");
    StartLevel(1);
    Step(1);
    engine::GameObject* hint = CanvasChild("GearBreakTutorial/Hint");
    ASSERT_TRUE(hint->activeSelf());
    ASSERT_TRUE(CanvasChild("GearBreakTutorial/Image")->activeSelf());
    ASSERT_TRUE(RaceAutomation::Shift(1).empty());
    // The knob has to travel before the gear engages; 0.2 s covers that.
    StepSeconds(0.2f);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(CanvasChild("GearBreakTutorial/Image")->activeSelf());

    StartLevel(3);
    EXPECT_FALSE(CanvasChild("GearBreakTutorial/Hint")->activeSelf()) << "level 1 only";
}

TEST_F(TryBreakTest, PressLocksTheWheelsAndReleaseHandsThemBackToTheEngine) {
    Remote(R"({"gearBreakSystemActive":true})");
    StartLevel(3);
    DriveTo(40.0f);
    Vehicle& car = Car();
    ASSERT_TRUE(Down(kDown).ok);
    EXPECT_FLOAT_EQ(car.ms_Rigidbody->drag(), 1.0f);
    // No frame has run since the press, so these values come from the handler itself and not from
    // the drive model.
    for (engine::WheelCollider* w : car._wheels.wheels) {
        EXPECT_EQ(w->motorTorque(), 0.0f);
        EXPECT_EQ(w->brakeTorque(), 2000000.0f);
    }
    EXPECT_EQ(tryBreak::instance->lamb->GetColor("_EmissionColor"), engine::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(tryBreak::instance->brakecolor->color.a, 0.64f);

    // Held, the engine pushes against locked wheels and the car stops.
    const float before = car.KMh;
    StepSeconds(1.0f);
    EXPECT_GT(car._wheels.wheels[2]->motorTorque(), 0.0f) << "the drive model keeps driving";
    EXPECT_EQ(car._wheels.wheels[2]->brakeTorque(), 2000000.0f);
    EXPECT_LT(car.KMh, before * 0.5f);

    ASSERT_TRUE(Up(kUp).ok);
    EXPECT_FLOAT_EQ(car.ms_Rigidbody->drag(), 0.0f);
    // Checked with no frame in between, so the release itself must clear the brake and leave the
    // wheels with torque.
    for (engine::WheelCollider* w : car._wheels.wheels) {
        EXPECT_EQ(w->brakeTorque(), 0.0f);
        EXPECT_GT(w->motorTorque(), 0.0f) << "torque is back before the next physics step";
    }
    EXPECT_EQ(tryBreak::instance->lamb->GetColor("_EmissionColor"), engine::Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(tryBreak::instance->breakpedal->transform()->localScale().x, 5.0f);
}

TEST_F(TryBreakTest, ThePanelsMoveAsideForTheButtonOrTakeItsPlace) {
    for (bool on : {false, true}) {
        Remote(on ? R"({"gearBreakSystemActive":true})" : R"({"gearBreakSystemActive":false})");
        GameManager::SetLevel(3);
        // The scene is loaded without running a frame here, so the distance between the panels can
        // be measured before the two frames below move them.
        world.LoadSceneNow(0);
        // The gear gate's panels: the gearbox and the rev counter's area.
        RectTransform* gearbox = CanvasChild("GearPanel/Gearbox")->GetComponent<RectTransform>();
        RectTransform* gauge = CanvasChild("GearPanel/GaugeArea")->GetComponent<RectTransform>();
        const Vector2 apart = gauge->position() - gearbox->position();
        Step(2);
        auto* button = CanvasChild("TryBreak")->GetComponent<RectTransform>();
        // Switched on, the gearbox goes to a spot measured from the top of the canvas and leaves
        // the button its room; switched off, it takes the button's own position.
        const Vector2 spot = on ? FromTop(tryBreak::kGearboxSpot) : button->position();
        ExpectNear(gearbox->position(), spot,
                   on ? "on: gearbox aside" : "off: gearbox in its place");
        // The gauge has to move by the same amount as the gearbox, so the offset taken before the
        // move still holds: its place is relative to the gearbox, not to the canvas.
        ExpectNear(gauge->position() - gearbox->position(), apart,
                   "the rev counter keeps its place");
        auto* hint = CanvasChild("TryBreak/BrakeTutorial")->GetComponent<RectTransform>();
        ExpectNear(hint->position(), on ? FromTop(braktutorial::kHintSpot) : button->position(),
                   "the hint");
    }
}

}  // namespace
}  // namespace controls_test
