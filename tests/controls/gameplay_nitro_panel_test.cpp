// GameplayNitroPanel: the set-up of the tank and its panels, the refill
// countdown and the refill ad on the start screen; the switch, the burn and
// the tank it leaves in a real race.
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/motion_blur.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "nitro_fixture.h"
#include "publisher/bk_advertisement_manager.h"
#include "race/camera_controller.h"
#include "race/player.h"
#include "race/race_automation.h"
#include "race/race_screens.h"
#include "race/vehicle.h"

namespace {

using nitro_test::Count;
using nitro_test::EventNames;
using nitro_test::SpriteOf;

// The classic needle's angle for `left` seconds in a tank of `capacity`.
float NeedleFor(float left, float capacity) {
    const float f = std::fmin(std::fmax(left / capacity * 0.81f, 0.06f), 0.81f);
    return 90.0f - 180.0f * f;
}

// The needle's z angle in -180..180.
float NeedleAngle(const GameplayNitroPanel& p) {
    float z = p.nitroFuelBar->localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

// ---- the start screen ---------------------------------------------------------------

class NitroMenuTest : public nitro_test::NitroMenuFixture {};

TEST_F(NitroMenuTest, SetUpShowsTheLockOnEarlyLevelsAndFillsTheFirstNitroLevel) {
    struct Case {
        const char* remote;
        int level;
        float content;
        bool lockShown, refillShown;
        float contentAfter;
    } cases[] = {
        {"{}", 2, 1.0f, true, false, 1.0f},
        {R"({"nitro_lock_activation": false})", 1, 0.0f, false, false, 0.0f},
        {"{}", 3, 1.0f, false, true, 5.0f},  // the first nitro level starts full
        {R"({"nitroFullStart": false})", 3, 1.0f, false, true, 1.0f},
        {"{}", 4, 7.0f, false, true, 5.0f},  // never above the capacity
        {R"({"nitroTotalValue": 3.4})", 4, 2.0f, false, true, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.remote) + " level " + std::to_string(c.level));
        Remote(c.remote);
        GameplayNitroPanel& p = Load(c.level, c.content);
        EXPECT_EQ(p.nitroLock->activeSelf(), c.lockShown);
        EXPECT_EQ(p.nitroAds->activeInHierarchy(), c.refillShown);
        EXPECT_FLOAT_EQ(GameManager::NitroPercentage(), c.contentAfter);
        EXPECT_FALSE(p.nitroSwitch->activeSelf());  // only the race start shows it
        if (c.lockShown) {
            EXPECT_TRUE(Tap("GameplayNitroPanel.NitroLockTab").ok);
            EXPECT_EQ(EventNames(), std::vector<std::string>{"locked_nos_icon_tapped"});
        }
    }
}

TEST_F(NitroMenuTest, TheNewStyleSwitchReplacesTheClassicOne) {
    Remote(R"({"new_nitro_activation_on": true})");
    GameplayNitroPanel& p = Load(4, 2.5f);
    EXPECT_EQ(p.nitroSwitch, p.newStyleSwitch);
    EXPECT_EQ(SpriteOf(p.nitroSwitch), "Other/NitroOff");
    // Set-up shows it full; the first step of the countdown shows the real content.
    EXPECT_FLOAT_EQ(p.newnitrobar->fillAmount(), 1.0f);
    EXPECT_EQ(p.NitroText->text, "3");  // NitroTime is 3 until the car sets it
    Seconds(1);
    EXPECT_NEAR(p.newnitrobar->fillAmount(), 601.0f / 1200.0f, 1e-5f);
    EXPECT_EQ(p.NitroText->text, "1.5");
}

// The countdown resumes from the stored content: whole content-seconds of
// refill over the capacity's whole seconds.
TEST_F(NitroMenuTest, TheCountdownResumesFromTheStoredContent) {
    struct Case {
        float capacity, content;
        int fillMinute;
        int elapsed;            // secondTotal after set-up
        const char* firstStep;  // the refill text one second later
    } cases[] = {
        {5.0f, 0.0f, 20, 0, "19:59"},
        {3.4f, 1.7f, 20, 680, "08:39"},  // 2040 div 3, not 2040 / 3.4 = 600
        {5.0f, 2.5f, 20, 600, "09:59"},
        {5.0f, 4.99f, 1, 59, "FULL!"},
        {5.0f, 5.0f, 20, 1200, "FULL!"},
        {3.4f, 3.4f, 20, 1360, "FULL!"},
        {5.0f, 0.0f, 0, 0, "FULL!"},  // no refill time: full at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity) + " content " +
                     std::to_string(c.content));
        Remote(R"({"nitroFullStart": false, "nitroTotalValue": )" + std::to_string(c.capacity) +
               R"(, "nitroFillMinute": )" + std::to_string(c.fillMinute) + "}");
        GameplayNitroPanel& p = Load(4, c.content);
        EXPECT_EQ(p.secondTotal, c.elapsed);
        EXPECT_EQ(p.minuteToSecond, c.fillMinute * 60);
        Seconds(1);
        EXPECT_EQ(p.nitroAdsText->text, c.firstStep);
    }
}

TEST_F(NitroMenuTest, AnEmptyTankFillsInTwentyMinutesOfMenu) {
    GameplayNitroPanel& p = Load(4, 0.0f);
    EXPECT_TRUE(p.nitroAdsButton->activeSelf());
    Seconds(1);
    EXPECT_EQ(p.nitroAdsText->text, "19:59");
    EXPECT_NEAR(p.nitroMainProgressBar->fillAmount(), 1.0f / 1200.0f, 1e-6f);
    EXPECT_NEAR(GameManager::NitroPercentage(), 5.0f / 1200.0f, 1e-6f);

    Seconds(9 * 60 + 59);  // 10:00 in
    EXPECT_EQ(p.nitroAdsText->text, "10:00");
    EXPECT_NEAR(GameManager::NitroPercentage(), 2.5f, 1e-4f);
    Seconds(9 * 60 + 51);
    EXPECT_EQ(p.nitroAdsText->text, "00:09");
    Seconds(8);
    EXPECT_EQ(p.nitroAdsText->text, "00:01");
    EXPECT_TRUE(p.nitroAdsButton->activeSelf());

    Seconds(1);  // 20:00 in
    EXPECT_EQ(p.nitroAdsText->text, "FULL!");
    EXPECT_FALSE(p.nitroAdsButton->activeSelf());
    EXPECT_FALSE(p.nitroAdsBadge->activeSelf());
    EXPECT_FALSE(p.IsInvoking("NitroFillerProgressShow"));
    StepFrames(30);  // the bar's last 1/1200 fills in 0.3 s
    EXPECT_FLOAT_EQ(p.nitroMainProgressBar->fillAmount(), 1.0f);
    // The last full second was the step before: the tank holds 1199/1200 of it.
    EXPECT_NEAR(GameManager::NitroPercentage(), 5.0f * 1199.0f / 1200.0f, 1e-4f);
}

// A tank size change restarts the countdown: one step a second, never two.
TEST_F(NitroMenuTest, ATankSizeChangeRestartsTheCountdownOnce) {
    GameplayNitroPanel& p = Load(4, 0.0f);
    Seconds(1);
    ASSERT_EQ(p.nitroAdsText->text, "19:59");
    world.Frames(2, 0.25);  // 1.5 s in
    RaceScreens::Nitro().NitroStartProperties(3.8f);
    EXPECT_FLOAT_EQ(p.NitroTime, 3.8f);
    const int resumed = p.secondTotal;  // rebuilt from the content the first step stored
    world.Frames(3, 0.25);              // 2.25 s in: the restarted countdown has not stepped yet
    EXPECT_EQ(p.secondTotal, resumed);
    world.Frames(1, 0.25);  // 2.5 s in
    EXPECT_EQ(p.secondTotal, resumed + 1);
    Seconds(2);
    EXPECT_EQ(p.secondTotal, resumed + 3);
}

TEST_F(NitroMenuTest, TheRefillAdIsAskedOnlyBelowCapacityAndFillsTheTank) {
    GameplayNitroPanel& full = Load(4, 5.0f);
    ASSERT_TRUE(Tap("GameplayNitroPanel.NitroFillerHandleEvent").ok);
    EXPECT_EQ(Count(EventNames(), "rw_NITRO_tapped"), 0);
    EXPECT_EQ(full.secondTotal, 1200);

    GameplayNitroPanel& p = Load(4, 1.0f);
    Seconds(3);
    ASSERT_TRUE(Tap("GameplayNitroPanel.NitroFillerHandleEvent").ok);
    EXPECT_EQ(Count(EventNames(), "rw_NITRO_tapped"), 1);
    EXPECT_EQ(AdManager::Instance->rewardedAdsType, AdManager::RewardedAdsType::NITRO);

    AdManager::Instance->RewardedAdResultCallback(BKRewardedAdResult::Finished);
    EXPECT_FLOAT_EQ(GameManager::NitroPercentage(), 5.0f);
    EXPECT_EQ(p.nitroAdsText->text, "FULL!");
    EXPECT_FALSE(p.nitroAdsButton->activeSelf());
    EXPECT_FALSE(p.IsInvoking("NitroFillerProgressShow"));
    Seconds(2);  // the countdown stays stopped: the full tank is kept
    EXPECT_FLOAT_EQ(GameManager::NitroPercentage(), 5.0f);
}

// ---- the race -----------------------------------------------------------------------

class NitroRaceTest : public race_test::RaceFixture {
  protected:
    // Level `level` with `content` s in the tank, started and running (level ≥ 2: after "GO").
    GameplayNitroPanel& Race(int level, float content) {
        GameManager::SetNitroPercentage(content);
        Load(level);
        EXPECT_TRUE(Tap("PlayArea.LevelStarter").ok);
        for (int i = 0; i < 600 && LevelManager::gameState != GameState::Normal; ++i) Step(1);
        EXPECT_EQ(LevelManager::gameState, GameState::Normal);
        Orvex::DrainRecorded();
        return *GameplayNitroPanel::instance;
    }
    void Shift(int gear) {
        ASSERT_EQ(RaceAutomation::Shift(gear), "");
        for (int i = 0; i < 30 && Car().currentGear != gear; ++i) Step(1);
        ASSERT_EQ(Car().currentGear, gear);
    }
    engine::UiResult Switch() { return Tap("GameplayNitroPanel.NitroSwitchHandleEvent"); }
    static Vehicle& Car() { return *Player::instance->vehicle; }
    static bool Blur() { return CameraController::instance->motionBlur->active; }
};

TEST_F(NitroRaceTest, TwoBurnsOfOneSecondLeaveHalfASecond) {
    GameplayNitroPanel& p = Race(4, 2.5f);
    // The race start: the switch shows, the menu's panels and countdown go.
    EXPECT_TRUE(p.nitroSwitch->activeInHierarchy());
    EXPECT_FALSE(p.nitroAds->activeInHierarchy());
    EXPECT_FALSE(p.nitroLock->activeSelf());
    EXPECT_FALSE(p.IsInvoking("NitroFillerProgressShow"));
    EXPECT_FLOAT_EQ(p.nitroTotalTempValue, 2.5f);
    EXPECT_FLOAT_EQ(NeedleAngle(p), NeedleFor(2.5f, 5.0f));
    Shift(1);

    for (float expected : {1.5f, 0.5f}) {
        ASSERT_TRUE(Switch().ok);
        EXPECT_TRUE(Car().isNitroOnline);
        EXPECT_TRUE(p.switchMode);
        EXPECT_TRUE(Blur());
        EXPECT_EQ(SpriteOf(p.nitroSwitch), "Other/NitroOn1");
        StepSeconds(1.0f);
        ASSERT_TRUE(Switch().ok);
        EXPECT_FALSE(Car().isNitroOnline);
        EXPECT_FALSE(Blur());
        EXPECT_EQ(SpriteOf(p.nitroSwitch), "Other/NitroOff1");
        EXPECT_NEAR(GameManager::NitroPercentage(), expected, 1e-4f);
    }
    EXPECT_NEAR(p.nitroUsageTime, 2.0f, 1e-4f);
    EXPECT_NEAR(NeedleAngle(p), NeedleFor(0.5f, 5.0f), 1e-3f);
    StepSeconds(0.5f);  // switched off, nothing burns
    EXPECT_NEAR(GameManager::NitroPercentage(), 0.5f, 1e-4f);
    EXPECT_EQ(EventNames("nitro"), (std::vector<std::string>{"user_nitroOpen", "user_nitroClose",
                                                             "user_nitroOpen", "user_nitroClose"}));
}

TEST_F(NitroRaceTest, TheSwitchStaysOffInNeutralBeforeTheStartAndWithAnEmptyTank) {
    struct Case {
        const char* what;
        float content;
        bool started;  // the countdown has ended
        int gear;
    } cases[] = {
        {"neutral", 2.0f, true, 0},
        {"before the countdown ends", 2.0f, false, 0},
        {"empty tank", 0.0f, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameplayNitroPanel* p = nullptr;
        if (c.started) {
            p = &Race(4, c.content);
            Shift(c.gear);  // every level but the first starts in first gear
        } else {
            GameManager::SetNitroPercentage(c.content);
            Load(4);
            ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
            Step(2);
            ASSERT_EQ(LevelManager::gameState, GameState::BeforeStart);
            p = GameplayNitroPanel::instance;
        }
        Orvex::DrainRecorded();
        ASSERT_TRUE(Switch().ok);
        EXPECT_FALSE(Car().isNitroOnline);
        EXPECT_FALSE(p->switchMode);
        EXPECT_FALSE(Blur());
        EXPECT_EQ(SpriteOf(p->nitroSwitch), "Other/NitroOff1");
        EXPECT_EQ(EventNames("nitro"), std::vector<std::string>{"user_nitroClose"});
        EXPECT_FLOAT_EQ(GameManager::NitroPercentage(), c.content);
    }
}

TEST_F(NitroRaceTest, AnEmptyTankSwitchesItselfOff) {
    GameplayNitroPanel& p = Race(4, 0.3f);
    Shift(1);
    ASSERT_TRUE(Switch().ok);
    Player& player = *Player::instance;
    ASSERT_NE(player.fireParticleEmission[0], nullptr);
    EXPECT_TRUE(player.fireParticleEmission[0]->emission.enabled);
    StepSeconds(0.5f);
    EXPECT_FALSE(Car().isNitroOnline);
    EXPECT_FALSE(p.switchMode);
    EXPECT_FALSE(Blur());
    EXPECT_FALSE(player.fireParticleEmission[0]->emission.enabled);
    EXPECT_EQ(SpriteOf(p.nitroSwitch), "Other/NitroOff1");
    EXPECT_FLOAT_EQ(GameManager::NitroPercentage(), 0.0f);
    EXPECT_NEAR(p.nitroUsageTime, 0.3f, 0.021f);  // the step that emptied it counts whole
    // Empty: pressing again turns nothing on.
    ASSERT_TRUE(Switch().ok);
    EXPECT_FALSE(Car().isNitroOnline);
}

// The new-style bar drains every frame nitro is on: by the car's tank with the
// newer shop (its text following), by a fixed 5 s tank otherwise (text left).
TEST_F(NitroRaceTest, TheNewStyleBarDrainsWhileItBurns) {
    struct Case {
        const char* remote;
        float capacity;  // the first car's 2.5 s + 0.4 for one upgrade, or nitroTotalValue
        bool newShop;
    } cases[] = {
        {R"({"new_nitro_activation_on": true})", 5.0f, false},
        {R"({"new_nitro_activation_on": true, "new_shop_panel": true})", 2.9f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        Remote(c.remote);
        GameManager::SetNitroUpgrade(1);
        GameplayNitroPanel& p = Race(4, 9.0f);
        EXPECT_FLOAT_EQ(p.nitroTotalTime, c.capacity);
        EXPECT_FLOAT_EQ(GameManager::NitroPercentage(), c.capacity);  // clamped at set-up
        ASSERT_EQ(p.nitroSwitch, p.newStyleSwitch);
        Shift(1);
        const float before = p.newnitrobar->fillAmount();
        const std::string textBefore = p.NitroText->text;
        ASSERT_TRUE(Switch().ok);
        EXPECT_EQ(SpriteOf(p.nitroSwitch), "Other/NitroOn");
        StepSeconds(1.0f);
        const float fill = p.newnitrobar->fillAmount();
        EXPECT_NEAR(before - fill, 1.0f / (c.newShop ? c.capacity : 5.0f), 0.01f);
        if (c.newShop)
            EXPECT_NEAR(std::stof(p.NitroText->text), fill * c.capacity, 0.051f);
        else
            EXPECT_EQ(p.NitroText->text, textBefore);
        ASSERT_TRUE(Switch().ok);
        EXPECT_EQ(SpriteOf(p.nitroSwitch), "Other/NitroOff");
        EXPECT_NEAR(GameManager::NitroPercentage(), c.capacity - 1.0f, 1e-4f);
    }
}

// The push and the burn stop above gear 8; the switch still turns on in any forward gear.
TEST_F(NitroRaceTest, NitroBurnsOnlyInGearsOneToEight) {
    struct Case {
        int gear;
        float burnt;  // s in 0.1 s of nitro on
    } cases[] = {{1, 0.1f}, {8, 0.1f}, {9, 0.0f}, {12, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("gear " + std::to_string(c.gear));
        GameplayNitroPanel& p = Race(4, 2.0f);
        Shift(1);
        Car().currentGear = c.gear;
        ASSERT_TRUE(Switch().ok);
        ASSERT_TRUE(Car().isNitroOnline);
        StepSeconds(0.1f);  // shorter than a stall takes to drop the gear
        ASSERT_EQ(Car().currentGear, c.gear);
        EXPECT_NEAR(p.nitroUsageTime, c.burnt, 1e-4f);
        ASSERT_TRUE(Switch().ok);
        EXPECT_NEAR(GameManager::NitroPercentage(), 2.0f - c.burnt, 1e-4f);
    }
}

TEST_F(NitroRaceTest, TheFinishClosesTheNitroAndHidesTheSwitch) {
    GameplayNitroPanel& p = Race(4, 4.0f);
    Shift(1);
    ASSERT_TRUE(Switch().ok);
    StepSeconds(0.5f);
    Player::instance->FinishFunc();
    EXPECT_FALSE(Car().isNitroOnline);
    EXPECT_FALSE(p.switchMode);
    EXPECT_FALSE(p.nitroSwitch->activeSelf());
    EXPECT_NEAR(GameManager::NitroPercentage(), 3.5f, 1e-4f);
}

// A level below the nitro's first: no switch, the lock leaves with the start
// screen, and the finish does not empty the tank it never opened.
TEST_F(NitroRaceTest, NoNitroLevelKeepsTheTank) {
    GameplayNitroPanel& p = Race(2, 3.0f);
    EXPECT_FALSE(p.nitroSwitch->activeSelf());
    EXPECT_FALSE(p.nitroLock->activeInHierarchy());
    Player::instance->FinishFunc();
    EXPECT_GE(GameManager::NitroPercentage(), 3.0f);  // the refill countdown may have added
}

}  // namespace
