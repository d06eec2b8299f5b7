// The wheel selector in the real race scene with the wheel transformation on:
// the level's variant, the starting slot, taps, the knob's travel, the shown
// wheel set, the automatic gas, the hint finger and the level-1 ice freeze.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../race/race_fixture.h"
#include "../support/screen_fakes.h"
#include "controls/wheels/freezgame.h"
#include "controls/wheels/shift_wheel_knob.h"
#include "controls/wheels/shift_wheel_slot.h"
#include "controls/wheels/wheel_car_parts.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_path.h"
#include "race/player.h"
#include "race/vehicle.h"

using engine::GameObject;
using engine::Vector2;

namespace {

class WheelSelectorTest : public race_test::RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        Remote(R"({"wheelTransformSystem": true, "gasBreakSystemActive": true})");
    }

    // Loads `level` and presses the start button.
    void Begin(int level) {
        Load(level);
        Step(2);  // the car's own first frame reads its pedal setting
        ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
        Step(1);
        ASSERT_NE(shiftWheelKnob::instance, nullptr);
    }

    engine::UiResult TapSlot(int index) {
        engine::UiLookup target = engine::HandlerTargets::Find("shiftWheelSlot", index);
        if (!target) return engine::UiResult::Fail(target.error);
        return engine::EventSystem::Get().Tap(target.object);
    }

    static GameObject* At(const std::string& path) {
        engine::UiLookup found = engine::UiPath::Resolve(path);
        return found ? found.object : nullptr;
    }
    static Vector2 Anchored(const GameObject* go) {
        return go->GetComponent<engine::RectTransform>()->anchoredPosition();
    }
    static shiftWheelKnob& Knob() { return *shiftWheelKnob::instance; }
    static Vector2 KnobAt() { return Anchored(Knob().gameObject()); }
    static GameObject* WheelSet(const char* name) {
        return Player::instance->transform()->Find(std::string("Wheels/") + name)->gameObject();
    }
};

TEST_F(WheelSelectorTest, EachLevelShowsItsOwnVariantAndStartsOnTheWheelsOfItsStretch) {
    struct Case {
        int level;
        const char* variant;
        int startSlot;
        bool hint;  // the selector hint (level 1 only)
    };
    const Case cases[] = {{1, "Level1", shiftWheelSlot::kIce, true},
                          {2, "Level2", shiftWheelSlot::kNormal, false},
                          {3, "Levels", shiftWheelSlot::kNormal, false},
                          {7, "Levels", shiftWheelSlot::kNormal, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Begin(c.level);
        for (const char* v : {"Level1", "Level2", "Levels"})
            EXPECT_EQ(At(std::string("Canvas/WheelTransformPanel/") + v)->activeSelf(),
                      std::string(v) == c.variant)
                << v;
        const std::string root = std::string("Canvas/WheelTransformPanel/") + c.variant;
        ASSERT_NE(Knob().currentSmallCircle, nullptr);
        EXPECT_EQ(Knob().currentSmallCircle->index, c.startSlot);
        EXPECT_EQ(KnobAt(), Anchored(Knob().currentSmallCircle->gameObject()));
        EXPECT_EQ(At(root + "/Tutorial/Hint")->activeSelf(), c.hint);
        Step(1);
        EXPECT_TRUE(WheelSet(c.startSlot == shiftWheelSlot::kIce ? "Ice" : "Normal")->activeSelf());
        if (c.level == 1) {
            // The tutorial starts on the wrong wheels and points at the road wheels.
            GameObject* finger = Knob().tutorialParmak;
            EXPECT_TRUE(finger->activeSelf());
            EXPECT_EQ(Anchored(finger), Anchored(At(root + "/Normal")));
            EXPECT_EQ(finger->GetComponent<engine::RectTransform>()->pivot(),
                      shiftWheelKnob::kFingerPivotStart);
        } else {
            EXPECT_TRUE(At(root + "/NormalGlow")->activeSelf());
        }
    }
}

TEST_F(WheelSelectorTest, TappingTheSelectedSlotDoesNothingNotEvenTheSound) {
    Begin(2);
    screen_fakes::Sounds player;
    screen_fakes::Scoped<SoundPlayer> listen(RaceScreens::links().sound, player);
    auto sounds = [&player] {  // the countdown has its own sound
        std::vector<std::string> wheel;
        for (const std::string& s : player.played)
            if (s == "Transform") wheel.push_back(s);
        return wheel;
    };
    engine::ParticleSystem* change =
        WheelCarParts::Of(Player::instance->gameObject()).switchEffects[0];
    const Vector2 before = KnobAt();
    ASSERT_TRUE(TapSlot(shiftWheelSlot::kNormal).ok);
    Step(10);
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(change->isPlaying());
    EXPECT_EQ(KnobAt(), before);

    ASSERT_TRUE(TapSlot(shiftWheelSlot::kWater).ok);
    EXPECT_EQ(sounds(), std::vector<std::string>{"Transform"});
    EXPECT_TRUE(change->isPlaying());
}

// Every route of the travel table in one run of taps; the knob passes both
// track points on the track line, rises from under the target, and arrives
// after three legs of 0.1 s. The wheels change in the first frame.
TEST_F(WheelSelectorTest, AChangeShowsTheNewWheelsNextFrameWhileTheKnobTravels) {
    struct Route {
        int to;
        const char* via1;
        const char* via2;
        const char* set;
        const char* glow;
    };
    const Route routes[] = {
        {shiftWheelSlot::kWater, "TrackNormal", "TrackWater", "Water", "WaterGlow"},  // from normal
        {shiftWheelSlot::kIce, "TrackWater", "TrackIce", "Ice", "IceGlow"},           // from water
        {shiftWheelSlot::kNormal, "TrackIce", "TrackNormal", "Normal", "NormalGlow"},  // from ice
        {shiftWheelSlot::kIce, "TrackNormal", "TrackIce", "Ice", "IceGlow"},       // from normal
        {shiftWheelSlot::kWater, "TrackIce", "TrackWater", "Water", "WaterGlow"},  // from ice
        {shiftWheelSlot::kNormal, "TrackWater", "TrackNormal", "Normal",
         "NormalGlow"},  // from water
    };
    Begin(2);  // taps count in the countdown too; the car stands still meanwhile
    const std::string root = "Canvas/WheelTransformPanel/Level2/";
    for (const Route& r : routes) {
        SCOPED_TRACE(std::string("to ") + r.set);
        ASSERT_TRUE(TapSlot(r.to).ok);
        EXPECT_EQ(Knob().currentSmallCircle->index, r.to);
        Step(1);
        for (const char* set : {"Normal", "Ice", "Water"})
            EXPECT_EQ(WheelSet(set)->activeSelf(), std::string(set) == r.set) << set;
        const Vector2 slot = Anchored(At(root + r.set));
        const Vector2 p1{Anchored(At(root + r.via1)).x, shiftWheelKnob::kTrackY};
        const float x2 = Anchored(At(root + r.via2)).x;
        // The normal-to-ice move puts the knob on the ice slot when its last leg starts.
        const bool placedOnSlot =
            r.to == shiftWheelSlot::kIce && std::string(r.via1) == "TrackNormal";
        std::vector<Vector2> path{KnobAt()};  // path[f - 1]: f frames after the tap
        for (int frame = 2; frame <= 24; ++frame) {
            Step(1);
            path.push_back(KnobAt());
        }
        auto firstFrame = [&path](auto&& pred, size_t from) {
            for (size_t i = from; i < path.size(); ++i)
                if (pred(path[i])) return static_cast<int>(i);
            return -1;
        };
        const int leg1End = firstFrame([&](Vector2 a) { return (a - p1).magnitude() < 0.01f; }, 0);
        ASSERT_GE(leg1End, 0) << "never on the first track point";
        EXPECT_EQ(leg1End + 1, 6) << "the first leg takes 0.1 s";
        const int leg3 =
            firstFrame([](Vector2 a) { return a.y != shiftWheelKnob::kTrackY; }, leg1End + 1);
        ASSERT_GT(leg3, leg1End + 1);
        // Along the track toward the second point, then off it under the target.
        const Vector2 lastOnTrack = path[leg3 - 1];
        EXPECT_LT(std::abs(lastOnTrack.x - x2), 0.15f * std::abs(x2 - p1.x));
        EXPECT_EQ(leg3 + 1, 12) << "the second leg takes 0.1 s";
        EXPECT_EQ(path[leg3].x, slot.x);
        if (placedOnSlot) {
            EXPECT_EQ(path[leg3].y, slot.y);
        } else {
            EXPECT_LT(path[leg3].y, shiftWheelKnob::kTrackY) << "the last leg rises from below";
            EXPECT_NE(path[15], slot);
        }
        EXPECT_EQ(path[17], slot) << "in the slot 0.3 s after the tap";
        EXPECT_EQ(Knob().gear, r.to);
        EXPECT_TRUE(At(root + r.glow)->activeSelf());
        Step(5);
    }
}

TEST_F(WheelSelectorTest, TheGasIsHeldFromTheStartAndFirstGearGoesInWithTheRace) {
    Load(3);
    Step(2);
    EXPECT_FALSE(Vehicle::wheelTransformGasHeld);
    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    Step(3);
    EXPECT_TRUE(Vehicle::wheelTransformGasHeld);
    EXPECT_EQ(Player::instance->vehicle->currentGear, 0);
    for (int i = 0; i < 600 && LevelManager::gameState != GameState::Normal; ++i) Step(1);
    ASSERT_EQ(LevelManager::gameState, GameState::Normal);
    Step(2);
    EXPECT_GE(Player::instance->vehicle->currentGear, 1);
    StepSeconds(3.0f);
    EXPECT_GT(Player::instance->vehicle->KMh, 20.0f);
}

TEST_F(WheelSelectorTest, TheHintFingerPulsesOnItsSlotAndComesBackEveryFiveSeconds) {
    Begin(2);
    GameObject* finger = Knob().tutorialParmak;
    GameManager::SetTutorial(0);
    Knob().TutorialSignalFinger(shiftWheelSlot::kWater);
    EXPECT_TRUE(finger->activeSelf());
    EXPECT_EQ(Anchored(finger), Anchored(At("Canvas/WheelTransformPanel/Level2/Water")));
    EXPECT_TRUE(engine::Tweens::IsTweening(finger->transform()));
    // Once the race runs the road hides the finger again each physics step, so
    // watch for the frame it comes back in.
    finger->SetActive(false);
    int back = -1;
    for (int frame = 1; frame <= 330 && back < 0; ++frame) {
        Step(1);
        if (finger->activeSelf()) back = frame;
    }
    EXPECT_NEAR(back, 300, 2) << "back after 5 s";

    GameManager::SetTutorial(1);
    Knob().StopAllCoroutines();
    finger->SetActive(false);
    Knob().TutorialSignalFinger(shiftWheelSlot::kIce);
    EXPECT_FALSE(finger->activeSelf());
}

// The knob's first frame picks the starting slot; a tap that came before it wins.
TEST_F(WheelSelectorTest, ATapInTheFrameTheSelectorAppearsIsKept) {
    Load(1);
    Step(2);
    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    ASSERT_TRUE(TapSlot(shiftWheelSlot::kNormal).ok);
    Step(2);
    EXPECT_EQ(Knob().currentSmallCircle->index, shiftWheelSlot::kNormal);
    EXPECT_TRUE(WheelSet("Normal")->activeSelf());
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
}

// Level 1: the first tap starts the race; the ice stops the game until the
// ice wheels are picked.
TEST_F(WheelSelectorTest, LevelOneFreezesOnTheIceUntilTheIceWheelsArePicked) {
    Begin(1);
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);
    ASSERT_TRUE(TapSlot(shiftWheelSlot::kNormal).ok);
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
    for (int i = 0; i < 60 * 30 && engine::Time::timeScale() > 0.0f; ++i) Step(1);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f) << "never reached the ice";
    const float frozenAt = Player::instance->transform()->position().z;
    EXPECT_GT(frozenAt, 80.0f);
    EXPECT_LT(frozenAt, 100.0f);
    EXPECT_TRUE(engine::AudioListener::paused());
    EXPECT_TRUE(freezgame::instance->overlay()->activeSelf());
    GameObject* finger = Knob().tutorialParmak;
    EXPECT_TRUE(finger->activeSelf());
    EXPECT_EQ(Anchored(finger), Anchored(At("Canvas/WheelTransformPanel/Level1/Ice")));

    Step(120);
    EXPECT_EQ(Player::instance->transform()->position().z, frozenAt);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    ASSERT_TRUE(TapSlot(shiftWheelSlot::kIce).ok);
    Step(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioListener::paused());
    EXPECT_FALSE(freezgame::instance->overlay()->activeSelf());
    StepSeconds(1.0f);
    EXPECT_GT(Player::instance->transform()->position().z, frozenAt + 5.0f);
}

}  // namespace
