// The bonus level: the offer, free or for an ad, the race timer to its
// time-out, the chase's weakening of the fleeing car, and a bonus level
// taken for free, its coins picked up and the reward shown in two parts.
#include "modes/bonus/bonus_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "modes/bonus/bonus_timer.h"
#include "modes_fixture.h"
#include "outcome/cash_panel.h"
#include "outcome/complete_panel.h"
#include "race/race_modes.h"
#include "race/vehicle.h"

namespace {

using modes_test::ModesFixture;

TEST(BonusLevelOffer, DueFromItsStartLevelByTheFrequency) {
    struct Case {
        int level, start, frequency;
        bool due;
    } cases[] = {
        {2, 2, 1, true}, {3, 2, 1, true},  {17, 2, 1, true},  // every level from level 2 on
        {4, 2, 2, true}, {5, 2, 2, false}, {2, 2, 0, true},  {3, 2, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BonusLevel::OfferDue(c.level, c.start, c.frequency), c.due)
            << "level " << c.level << " start " << c.start << " frequency " << c.frequency;
    EXPECT_EQ(BonusLevel::Title(25), "IN 25 SECONDS");
    EXPECT_EQ(BonusLevel::Caption(3), "BONU$ LEVEL 3");
    EXPECT_EQ(BonusTimer::Reading(9), "00:9");
    EXPECT_EQ(BonusTimer::Reading(0), "00:0");
}

class BonusLevelTest : public ModesFixture {
  protected:
    void SetUp() override {
        ModesFixture::SetUp();
        Remote(R"({"bonus_level_on":true,"rate_us_on":false})");
    }
    static bool OfferShown() { return ShownAt("Canvas/BonusLevelPopup"); }
    const modes_test::OfferUnderTest offer{"Canvas/BonusLevelPopup",
                                           "Canvas/BonusLevelPopup/Panel/Nothank",
                                           "BonusLevel.WatchRw",
                                           "BonusLevel.Normal",
                                           "rw_BONUS_LEVEL_tapped",
                                           "rw_bonus_level_completed",
                                           "bonus_level_nothanks",
                                           &RaceModes::BonusActivation,
                                           &content::LevelAssetCreate::BonusRoads};
    static std::string TimerText() { return TextAt("Canvas/BonusTimer/TimerText"); }
    static float TimerAlpha() {
        return At("Canvas/BonusTimer")->GetComponent<engine::CanvasGroup>()->alpha;
    }
    static float TimerBar() {
        return At("Canvas/BonusTimer/TimerSlider")->GetComponent<engine::Slider>()->value();
    }
    // From the start button to the end of the countdown.
    void StartTimedRace() {
        ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
        for (int i = 0; i < 10 * 60 && LevelManager::gameState != GameState::Normal; ++i) Step(1);
        ASSERT_EQ(LevelManager::gameState, GameState::Normal);
    }
};

TEST_F(BonusLevelTest, OfferedAfterNormalLevelsButNeverRightAfterABonusLevel) {
    struct Case {
        const char* what;
        int level;
        bool bonusPlayed, chase;
        GameState stateBefore;
        bool shown;
    } cases[] = {
        {"level 2", 2, true, false, GameState::Victory, true},
        {"level 3", 3, true, false, GameState::Failed, true},
        {"below the start level", 1, true, false, GameState::BeforeStart, false},
        {"right after a bonus level", 3, false, false, GameState::Victory, false},
        {"in the chase mode", 3, true, true, GameState::Victory, false},
        {"a reload in the middle of a race", 3, true, false, GameState::Normal, false},
        {"over a drag race", 9, true, false, GameState::Victory, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceModes::DragActivation = std::string(c.what) == "over a drag race";
        CompletePanel::bonusPlayed = c.bonusPlayed;
        RaceModes::OnTheRunActive = c.chase;
        LevelManager::gameState = c.stateBefore;
        Orvex::DrainRecorded();
        Load(c.level);
        Step(1);
        EXPECT_EQ(OfferShown(), c.shown);
        EXPECT_EQ(Has(Events(), "bonus_level_popped"), c.shown);
        RaceModes::OnTheRunActive = RaceModes::DragActivation = false;
    }
}

TEST_F(BonusLevelTest, TheOfferTitleAndItsDecline) {
    Load(2);
    ASSERT_TRUE(OfferShown());
    EXPECT_EQ(TextAt("Canvas/BonusLevelPopup/Panel/Header"), "IN 25 SECONDS");
    EXPECT_TRUE(ShownAt("Canvas/BonusLevelPopup/Panel/PlayFree"));
    EXPECT_FALSE(ShownAt("Canvas/BonusLevelPopup/Panel/PlayRw"));
    ExpectTheDeclineHeldBackThenEndingTheOffer(offer);
}

// With the ad switch the offer waits for an ad, and only a finished one grants the level, once.
TEST_F(BonusLevelTest, TheBonusLevelAdGrantsOnlyWhenFinished) {
    Remote(R"({"bonus_level_on":true,"bonus_level_no_ad":false,"rate_us_on":false})");
    for (BKRewardedAdResult result :
         {BKRewardedAdResult::Finished, BKRewardedAdResult::Skipped, BKRewardedAdResult::Failed}) {
        SCOPED_TRACE(static_cast<int>(result));
        RaceModes::BonusActivation = false;
        LevelManager::gameState = GameState::Victory;
        client.SetFill(false, true, true);
        Load(3);
        Step(3);
        EXPECT_FALSE(OfferShown());  // while no ad is ready
        client.SetFill(true, true, true);
        Step(2);
        ASSERT_TRUE(OfferShown());
        EXPECT_TRUE(ShownAt("Canvas/BonusLevelPopup/Panel/PlayRw"));
        EXPECT_FALSE(ShownAt("Canvas/BonusLevelPopup/Panel/PlayFree"));
        ExpectTheOfferAdToGrantOnlyWhenFinished(offer, result);
    }
}

// A bonus level lost on time: "00:0", then the failure screen. The clock is
// cut to 6 s so a car driven well cannot reach the end of the road in it; no
// rival here, so nothing but the clock can end the race.
TEST_F(BonusLevelTest, LostOnTimeTheClockReadsZeroThenTheFailureScreenOpens) {
    Remote(R"({"bonus_level_on":true,"rate_us_on":false,"enemyCountInLevel":"0|0|0",
               "bonus_level_timer_count":6})");
    RaceModes::BonusActivation = true;
    Load(3);
    EXPECT_EQ(TimerAlpha(), 0.0f);
    const float barBefore = TimerBar();
    StepSeconds(1.0f);
    EXPECT_EQ(TimerBar(), barBefore);  // still before the start

    StartTimedRace();
    const int failsBefore = GameManager::FailCount();
    EXPECT_EQ(TimerAlpha(), 1.0f);
    EXPECT_EQ(TimerText(), "00:6");
    // Driven every frame; the bar drains, the read-out counts down as a plain
    // number and the fill pulses toward red in the last five seconds.
    float lowestGreen = 1.0f;
    std::vector<std::string> readings;
    for (int i = 0; i < 10 * 60 && LevelManager::gameState == GameState::Normal; ++i) {
        DriveToTheFinish(0.02f);
        if (readings.empty() || readings.back() != TimerText()) readings.push_back(TimerText());
        lowestGreen = std::min(lowestGreen, BonusTimer::instance->FillColor->color.g);
        if (i == 120) {
            EXPECT_LT(TimerBar(), 4.1f);
            EXPECT_GT(TimerBar(), 3.9f);
        }
    }
    EXPECT_EQ(readings,
              (std::vector<std::string>{"00:6", "00:5", "00:4", "00:3", "00:2", "00:1", "00:0"}));
    // Halfway to (1, 0.5, 0.5) at the top of the ping-pong.
    EXPECT_LT(lowestGreen, 0.8f);
    EXPECT_GE(lowestGreen, 0.75f);
    EXPECT_EQ(LevelManager::gameState, GameState::Failed);
    EXPECT_EQ(TimerText(), "00:0");
    EXPECT_EQ(GameManager::FailCount(), failsBefore + 1);
    EXPECT_EQ(GameManager::BonusLevel(), 1);
    EXPECT_FALSE(ShownAt("Canvas/BonusTimer"));  // hidden at the finish
    EXPECT_FALSE(CompletePanel::instance->openedSet().any());
    StepSeconds(1.2f);
    EXPECT_TRUE(CompletePanel::instance->openedSet().test(
        static_cast<int>(CompletePanel::Element::RetryButtons)));

    // The plain retry goes back to the normal level.
    ASSERT_TRUE(TapArg("CompletePanel.LevelPassFailHandleEvent", 0).ok);
    StepSeconds(2.0f);
    EXPECT_FALSE(RaceModes::BonusActivation);
    EXPECT_FALSE(CompletePanel::bonusPlayed);
    EXPECT_EQ(LevelManager::instance->goroad, &LevelManager::instance->levelObject->roadPrefabs);
}

// The retry bought with the speed-up ad plays the bonus level again.
TEST_F(BonusLevelTest, TheSpeedUpRetryReplaysTheBonusLevel) {
    Remote(R"({"bonus_level_on":true,"rate_us_on":false,"enemyCountInLevel":"0|0|0",
               "bonus_level_timer_count":2})");
    RaceModes::BonusActivation = true;
    Load(3);
    StartTimedRace();
    StepSeconds(3.5f);
    ASSERT_EQ(LevelManager::gameState, GameState::Failed);
    ASSERT_TRUE(TapArg("CompletePanel.LevelPassFailHandleEvent", 1).ok);
    ASSERT_EQ(client.Answer(BKRewardedAdResult::Finished), "");
    StepSeconds(2.0f);
    EXPECT_TRUE(RaceModes::BonusActivation);
    EXPECT_EQ(LevelManager::instance->goroad, &LevelManager::instance->levelObject->BonusRoads);
    EXPECT_EQ(TextAt("Canvas/PlayArea/Level/LevelText"), "BONU$ LEVEL 1");
}

// In a chase the fleeing car is weakened from `AfterTimer` seconds left on.
TEST_F(BonusLevelTest, InAChaseTheFleeingCarIsWeakenedForTheLastSeconds) {
    Remote(R"({"rate_us_on":false})");
    Load(3);
    ASSERT_FALSE(LevelManager::instance->enemyList.empty());
    Vehicle* rival = LevelManager::instance->enemyList[0]->GetComponent<Vehicle>();
    RaceModes::OnTheRunActive = true;
    BonusTimer::instance->Ontheruntimer = 6;
    BonusTimer::instance->AfterTimer = 3;
    StartTimedRace();
    EXPECT_EQ(TimerText(), "00:6");
    StepSeconds(2.2f);
    EXPECT_NE(rival->_vehicleTorque.engineTorque, 1.0f);
    StepSeconds(1.0f);  // 3 seconds left
    EXPECT_EQ(rival->_vehicleTorque.engineTorque, 1.0f);
    EXPECT_EQ(rival->_vehicleTorque.speedOfGear, 0.5f);
    RaceModes::OnTheRunActive = false;
}

// A bonus level as a player takes it: the free button, the coins, the win, the two-part reward.
TEST_F(BonusLevelTest, ABonusLevelTakenForFreeWithCoinsPickedUpAndTheRewardShownInTwoParts) {
    Remote(R"({"bonus_level_on":true,"rate_us_on":false,"enemyCountInLevel":"0|0|0"})");
    Player::bonusMoney = 7;  // coins of earlier races are not this level's
    Load(3);
    ASSERT_TRUE(OfferShown());
    TapAndReload("BonusLevel.BonusRewardTrigger");
    ASSERT_TRUE(RaceModes::BonusActivation);
    LevelManager& lm = *LevelManager::instance;
    ASSERT_EQ(lm.goroad, &lm.levelObject->BonusRoads);
    EXPECT_EQ((*lm.goroad)[lm.roadPieceIndex].name, "BonusRoad 01");
    EXPECT_EQ(TextAt("Canvas/PlayArea/Level/LevelText"), "BONU$ LEVEL 1");
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(Player::bonusMoney, 0);

    const int coinsBefore = GameManager::TotalCoin();
    StartTimedRace();
    DriveToTheFinish(40.0f);
    ASSERT_EQ(LevelManager::gameState, GameState::Victory);
    EXPECT_GT(Player::bonusMoney, 0);
    EXPECT_EQ(GameManager::BonusLevel(), 2);
    EXPECT_EQ(GameManager::Level(), 3);

    StepSeconds(15.0f);
    const int bonus = 15 * Player::bonusMoney;
    const int earned = GameManager::TotalCoin() - coinsBefore;
    EXPECT_EQ(earned, CashPanel::levelMoney);
    EXPECT_GT(earned, bonus);
    EXPECT_EQ(TextAt("Canvas/CompletePanel/RewardDisplay/Amount"),
              std::to_string(earned - bonus) + "+" + std::to_string(bonus));
}

}  // namespace
