// The gear knob: which taps count, the knob's travel and the engage timing,
// the green-zone judgement of a shift, tiptronic, the trap snap and the bots'
// shift command, all through the real race scene and its gate.
#include "controls/gear/shift_knob.h"

#include <optional>
#include <string>
#include <vector>

#include "../support/screen_fakes.h"
#include "core/game_manager.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "gear_fixture.h"
#include "publisher/outbox_json.h"
#include "race/level_manager.h"
#include "race/race_automation.h"
#include "race/race_modes.h"
#include "race/race_screens.h"

namespace controls_test {
namespace {

using ShiftKnobTest = GearFixture;

TEST_F(ShiftKnobTest, TappingTheSlotTheKnobStandsOnDoesNothing) {
    Remote(R"({"first_gear_auto": false})");
    ShiftKnob& knob = StartRace(3);
    ShiftAndSettle(2);
    ASSERT_EQ(Car().currentGear, 2);
    Events("user_changedGear");
    pulses.clear();
    const int moves = knob.totalGearMovement;

    ASSERT_TRUE(TapSlot(2).ok);
    StepSeconds(0.2f);
    EXPECT_TRUE(Events("user_changedGear").empty());
    EXPECT_TRUE(pulses.empty());
    EXPECT_EQ(knob.totalGearMovement, moves);
    EXPECT_EQ(Car().currentGear, 2);
    EXPECT_FALSE(Car().changinGearsAuto);
}

TEST_F(ShiftKnobTest, AShiftSendsItsEventAndPulsesOnce) {
    Remote(R"({"first_gear_auto": false})");
    StartRace(3);
    Events("user_changedGear");
    pulses.clear();
    ASSERT_TRUE(TapSlot(1).ok);
    StepSeconds(0.2f);
    auto events = Events("user_changedGear");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, 3);
    EXPECT_EQ(ToJson(events[0].params)["currentGear"], 1);
    EXPECT_EQ(ToJson(events[0].params)["currentSpeed"],
              std::to_string(static_cast<int>(0.0f)) + " KMh");
    EXPECT_EQ(pulses, std::vector<int>{50});
    EXPECT_EQ(GameManager::Tutorial(), 1);
}

TEST_F(ShiftKnobTest, LevelOneStartsOnTheFirstTapThatShifts) {
    Start(1);
    StepSeconds(1.0f);  // no countdown on level 1: nothing starts by itself
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);
    ASSERT_TRUE(TapSlot(0).ok);  // neutral, where the knob already stands
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);
    EXPECT_EQ(Car().currentGear, 0);

    ASSERT_TRUE(TapSlot(1).ok);
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
    StepSeconds(0.2f);
    EXPECT_EQ(Car().currentGear, 1);
    EXPECT_TRUE(Car().theEngineIsRunning);
}

TEST_F(ShiftKnobTest, TapsOutsideTheRaceAreIgnored) {
    Remote(R"({"first_gear_auto": false})");
    const GameState ignored[] = {GameState::Victory, GameState::Failed, GameState::Finish,
                                 GameState::Pause, GameState::KanEmme};
    for (GameState state : ignored) {
        SCOPED_TRACE(std::string(GameStateName(state)));
        ShiftKnob& knob = StartRace(3);
        ShiftAndSettle(1);
        Events("user_changedGear");
        pulses.clear();
        LevelManager::gameState = state;
        ASSERT_TRUE(TapSlot(2).ok);               // the slot takes the tap; the knob refuses it
        EXPECT_EQ(RaceAutomation::Shift(3), "");  // the bots' shift follows the same rule
        StepSeconds(0.2f);
        EXPECT_EQ(knob.currentSmallCircle->index, 1);
        EXPECT_EQ(Car().currentGear, 1);
        EXPECT_TRUE(Events("user_changedGear").empty());
        EXPECT_TRUE(pulses.empty());
        EXPECT_EQ(LevelManager::gameState, state);
    }
}

// Before the countdown ends the car cannot stall, so high gears hold at a standstill.
TEST_F(ShiftKnobTest, ThirdToFifthShowsNeutralThenEngagesAfterThreeLegs) {
    Remote(R"({"first_gear_auto": false})");
    Start(3);
    ShiftAndSettle(3);
    ASSERT_EQ(ReadOut(), "3");
    const engine::Vector2 third = KnobPosition();

    ASSERT_TRUE(TapSlot(5).ok);
    EXPECT_EQ(Car().currentGear, 0);  // neutral from the tap on
    EXPECT_TRUE(Car().changinGearsAuto);
    Step(3);  // 0.05 s: still leaving third
    EXPECT_EQ(ReadOut(), "3");
    Step(1);  // 0.067 s: on the neutral line
    EXPECT_EQ(ReadOut(), "N");
    EXPECT_NEAR(KnobPosition().x, third.x, 0.5f);
    EXPECT_NEAR(KnobPosition().y, 0.0f, 0.5f);
    Step(3);  // 0.117 s: still travelling along the neutral line
    EXPECT_EQ(Car().currentGear, 0);
    Step(1);  // 0.133 s: into fifth, engaged at once
    EXPECT_EQ(Car().currentGear, 5);
    EXPECT_EQ(ReadOut(), "5");
    EXPECT_FALSE(Car().changinGearsAuto);
    StepSeconds(0.1f);
    const engine::Vector2 fifth = ShiftKnob::instance->SlotOf(5)
                                      ->gameObject()
                                      ->GetComponent<engine::RectTransform>()
                                      ->anchoredPosition();
    EXPECT_NEAR(KnobPosition().x, fifth.x, 0.5f);
    EXPECT_NEAR(KnobPosition().y, fifth.y, 0.5f);
}

TEST_F(ShiftKnobTest, FromNeutralTheGearEngagesAfterOneLeg) {
    Remote(R"({"first_gear_auto": false})");
    StartRace(3);
    ASSERT_TRUE(TapSlot(2).ok);
    Step(3);
    EXPECT_EQ(Car().currentGear, 0);
    Step(1);
    EXPECT_EQ(Car().currentGear, 2);
}

TEST_F(ShiftKnobTest, BackToNeutralStopsTheEngine) {
    Remote(R"({"first_gear_auto": false})");
    StartRace(3);
    ShiftAndSettle(2);
    ASSERT_TRUE(TapSlot(0).ok);
    EXPECT_EQ(Car().currentGear, 0);
    EXPECT_TRUE(Car().theEngineIsRunning);  // until the knob reaches the neutral line
    StepSeconds(0.2f);
    EXPECT_FALSE(Car().theEngineIsRunning);
    EXPECT_FALSE(Car().changinGearsAuto);
    EXPECT_EQ(ReadOut(), "N");
    EXPECT_NEAR(KnobPosition().x, 0.0f, 0.5f);
    EXPECT_NEAR(KnobPosition().y, 0.0f, 0.5f);
}

TEST_F(ShiftKnobTest, FirstGearEngagesByItselfBeyondLevelOne) {
    Remote(R"({"first_gear_auto": true})");
    Start(3);
    Step(1);  // the knob's first frame
    StepSeconds(0.2f);
    EXPECT_EQ(Car().currentGear, 1);
    EXPECT_EQ(Events("user_changedGear").size(), 1u);

    Start(1);
    Step(1);
    StepSeconds(0.2f);
    EXPECT_EQ(Car().currentGear, 0);
}

// The judgement of a shift: the race state, the green-zone feature and where
// the needle is decide the exhaust effect and the torque, and the verdict the
// knob reports to observers (gearRequested).
TEST_F(ShiftKnobTest, AShiftIsJudgedAgainstTheGreenZoneOnlyInTheRace) {
    constexpr std::optional<bool> kNone;
    struct Case {
        const char* name;
        bool racing;  // Normal, else BeforeStart (the countdown still running)
        bool green;   // the green-zone feature
        bool inZone;
        bool drag;
        bool backfire, speedLines, smoke;
        float torque;
        const char* dragEvent;
        std::optional<bool> verdict;
    } cases[] = {
        {"feature off: backfire only", true, false, true, false, true, false, false, 3.0f, nullptr,
         kNone},
        {"green shift", true, true, true, false, true, true, false, 3.5f, nullptr, true},
        {"outside the zone: smoke", true, true, false, false, false, false, true, 3.0f, nullptr,
         false},
        {"green shift in a drag race", true, true, true, true, true, true, false, 10.0f,
         "Drag_mode_gear_changed_green_area", true},
        {"drag race outside the zone", true, true, false, true, false, false, true, 3.0f,
         "Drag_mode_gear_changed_not_green_area", false},
        {"before the start: nothing", false, true, true, false, false, false, false, 3.0f, nullptr,
         kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The drag rows run on a level below the drag race's unlock level: unlocked from 1.
        Remote(c.green ? R"({"first_gear_auto": false, "Drag_mode_unlocked_level": 1})"
                       : R"({"first_gear_auto": false, "greeanArea_activation_on": false,
                             "Drag_mode_unlocked_level": 1})");
        RaceModes::DragActivation = c.drag;
        ShiftKnob& knob = c.racing ? StartRace(5) : Start(5);
        Step(1);  // the car's first frame finds its effects
        Player& car = *Player::instance;
        for (auto* ps : {car.backFireParticles[0], car.backFireParticles[1], car.speedLinesParticle,
                         car.backSmokeParticle})
            ASSERT_NE(ps, nullptr);
        for (auto* ps : {car.backFireParticles[0], car.backFireParticles[1], car.speedLinesParticle,
                         car.backSmokeParticle})
            ps->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
        Car()._vehicleTorque.engineTorque = 3.0f;
        Indicatorcontroller::instance->meterLight->gameObject()->SetActive(c.inZone);
        Orvex::DrainRecorded();
        screen_fakes::ShiftLog log;
        std::vector<screen_fakes::ShiftLog::Request>& requests = log.requests;
        {
            screen_fakes::Scoped<GearShiftObserver> watch(RaceScreens::links().shiftObserver, log);
            ASSERT_TRUE(TapSlot(1).ok);
        }
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].from, 0);
        EXPECT_EQ(requests[0].to, 1);
        EXPECT_EQ(requests[0].green, c.verdict);
        EXPECT_EQ(car.backFireParticles[0]->isPlaying(), c.backfire);
        EXPECT_EQ(car.backFireParticles[1]->isPlaying(), c.backfire);
        EXPECT_EQ(car.speedLinesParticle->isPlaying(), c.speedLines);
        EXPECT_EQ(car.backSmokeParticle->isPlaying(), c.smoke);
        EXPECT_FLOAT_EQ(Car()._vehicleTorque.engineTorque, c.torque);
        auto drag = Events(c.dragEvent ? c.dragEvent : "Drag_mode_gear_changed_green_area");
        EXPECT_EQ(drag.size(), c.dragEvent ? 1u : 0u);
        if (c.dragEvent && !drag.empty()) {
            EXPECT_EQ(drag[0].level, GameManager::DragLevel());
        }
        EXPECT_EQ(knob.currentSmallCircle->index, 1);
        RaceModes::DragActivation = false;
    }
}

TEST_F(ShiftKnobTest, TiptronicStepsThroughTheGearsWithItsButtons) {
    Remote(R"({"first_gear_auto": false, "tiptronic_activation_on": true})");
    // Transmission level 0: five gears. All of it before the countdown ends,
    // where a high gear at a standstill does not stall the engine.
    ShiftKnob& knob = Start(3);
    ASSERT_TRUE(TapSlot(2).ok);  // slot taps do not move a tiptronic knob
    StepSeconds(0.15f);
    EXPECT_EQ(knob.currentSmallCircle->index, 0);

    ASSERT_TRUE(TapHandler("ShiftKnob.Go").ok);
    StepSeconds(0.15f);
    EXPECT_EQ(Car().currentGear, 1);
    EXPECT_TRUE(knob.back->interactable);

    // Down from first gear goes to neutral and disables the down button.
    ASSERT_TRUE(TapHandler("ShiftKnob.Back").ok);
    StepSeconds(0.15f);
    EXPECT_EQ(knob.currentSmallCircle->index, 0);
    EXPECT_EQ(Car().currentGear, 0);
    EXPECT_FALSE(knob.back->interactable);
    EXPECT_FALSE(TapHandler("ShiftKnob.Back").ok);

    for (int gear = 1; gear <= 5; ++gear) {
        ASSERT_TRUE(TapHandler("ShiftKnob.Go").ok) << "up to gear " << gear;
        StepSeconds(0.15f);
    }
    EXPECT_EQ(Car().currentGear, 5);
    EXPECT_FALSE(knob.go->interactable);  // the top gear
    Step(1);                              // and the per-frame check agrees
    EXPECT_FALSE(knob.go->interactable);
    EXPECT_FALSE(TapHandler("ShiftKnob.Go").ok);
    EXPECT_TRUE(knob.back->interactable);
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);
}

TEST_F(ShiftKnobTest, TiptronicStartsLevelOneOnItsOwn) {
    Remote(R"({"tiptronic_activation_on": true})");
    Start(1);
    Step(1);
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
}

TEST_F(ShiftKnobTest, ATrapPutsTheKnobOnFirstGearWithoutTravel) {
    Remote(R"({"first_gear_auto": false})");
    ShiftKnob& knob = StartRace(3);
    ShiftAndSettle(4);
    Events("user_changedGear");
    RaceScreens::Gate().PlaceOnFirstGear();
    const engine::Vector2 first =
        knob.SlotOf(1)->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition();
    EXPECT_NEAR(KnobPosition().x, first.x, 1e-3f);
    EXPECT_NEAR(KnobPosition().y, first.y, 1e-3f);
    EXPECT_EQ(ReadOut(), "1");
    EXPECT_EQ(knob.currentSmallCircle, knob.SlotOf(1));
    EXPECT_TRUE(Events("user_changedGear").empty());
    // A tap on first gear is now a tap on the current slot.
    ASSERT_TRUE(TapSlot(1).ok);
    EXPECT_TRUE(Events("user_changedGear").empty());
}

TEST_F(ShiftKnobTest, AStallPutsTheKnobBackInNeutral) {
    Remote(R"({"first_gear_auto": false})");
    ShiftKnob& knob = StartRace(3);
    ShiftAndSettle(4);  // fourth gear at a standstill: the engine stalls
    StepSeconds(0.6f);
    EXPECT_EQ(knob.currentSmallCircle, knob.startingSmallCircle);
    EXPECT_EQ(Car().currentGear, 0);
    EXPECT_FALSE(Car().theEngineIsRunning);
    EXPECT_EQ(ReadOut(), "N");
    EXPECT_EQ(Events("user_engineStop").size(), 1u);
    EXPECT_TRUE(knob.t_stopped->gameObject()->activeSelf());
}

TEST_F(ShiftKnobTest, TheBotsShiftThroughTheKnobOnScreen) {
    Remote(R"({"first_gear_auto": false})");
    ShiftKnob& knob = StartRace(3);
    EXPECT_EQ(RaceAutomation::Shift(2), "");
    EXPECT_EQ(knob.currentSmallCircle->index, 2);
    EXPECT_EQ(Events("user_changedGear").size(), 1u);
    StepSeconds(0.2f);
    EXPECT_EQ(Car().currentGear, 2);
    EXPECT_NE(RaceAutomation::Shift(6).find("outside 0..5"), std::string::npos);
    // Tiptronic refuses taps, not the bots.
    Remote(R"({"first_gear_auto": false, "tiptronic_activation_on": true})");
    ShiftKnob& tiptronic = StartRace(4);
    EXPECT_EQ(RaceAutomation::Shift(1), "");
    EXPECT_EQ(tiptronic.currentSmallCircle->index, 1);
}

TEST_F(ShiftKnobTest, TheBotsShiftStartsLevelOne) {
    Start(1);
    EXPECT_EQ(RaceAutomation::Shift(1), "");
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
    EXPECT_EQ(ShiftKnob::instance->currentSmallCircle->index, 1);
}

}  // namespace
}  // namespace controls_test
