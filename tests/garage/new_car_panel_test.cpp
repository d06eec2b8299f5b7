#include "garage/new_car_panel.h"

#include <gtest/gtest.h>

#include <set>

#include "car_offers_fixture.h"
#include "core/game_manager.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "outcome/cash_panel.h"
#include "outcome/complete_panel.h"
#include "race/level_structure_panel.h"
#include "race/player.h"
#include "race/race_modes.h"

namespace {

using garage_test::CarOffersFixture;
using Q = NewCarPanel::ClaimQuery;

// Only after the wins a car offer may follow does the screen wait for it:
// the level shown is the one after the win.
TEST(NewCarRules, TheVictoryScreenWaitsOnlyWhereACarOfferMayComeFirst) {
    struct Case {
        int level, density;
        bool atOnce;
    } cases[] = {
        {2, 5, true},  {3, 5, true},  {4, 5, false},  // level 3 won: the rare-car level
        {6, 5, false},                                // level 5 won: the boss's car
        {7, 5, true},  {9, 5, false}, {11, 5, false},
        {12, 5, true}, {5, 4, false},  // another boss density moves them
        {6, 0, true},                  // no boss levels at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewCarPanel::VictoryAtOnce(c.level, c.density), c.atOnce)
            << "level " << c.level << ", density " << c.density;
}

// Which car a won level offers. `owned` lists the cars owned besides car 0;
// the draw picks the first (0) or the last free car (-1).
TEST(NewCarRules, WhichCarAWinOffers) {
    struct Case {
        const char* what;
        Q q;
        std::set<int> owned;
        int draw;  // 0 first free, -1 last free
        int car;
    } cases[] = {
        {"level 5 won: the first epic car", {6}, {}, 0, 6},
        {"level 10 won: the second epic car", {11}, {}, 0, 7},
        {"car 7 owned: the first free epic car", {11}, {7}, 0, 6},
        {"car 7 owned: the last free of 6..14", {11}, {7}, -1, 14},
        {"only car 9 of 6..14 free", {11}, {6, 7, 8, 10, 11, 12, 13, 14}, -1, 9},
        {"every epic car 6..14 owned", {11}, {6, 7, 8, 9, 10, 11, 12, 13, 14}, 0, 0},
        {"level 60 won: the twelfth epic car", {61}, {}, 0, 20},
        {"past the twelfth boss: a free epic car", {66}, {6}, 0, 7},
        {"level 8 won: a rare car", {9}, {}, 0, 1},
        {"level 8 won: the last rare car", {9}, {}, -1, 5},
        {"every rare car owned", {9}, {1, 2, 3, 4, 5}, 0, 0},
        {"level 3 won: too early for a rare car", {4}, {}, 0, 0},
        {"rare offers off", {.level = 9, .rareCarClaimerBool = false}, {}, 0, 0},
        {"epic offers off", {.level = 11, .epicCarClaimerBool = false}, {}, 0, 0},
        {"the drag race offers nothing here", {.level = 11, .dragMode = true}, {}, 0, 0},
        {"another boss density", {.level = 5, .bossLevelDensity = 4}, {}, 0, 6},
        {"pedal balance: car 20", {.level = 11, .gasBreakSystemBalance = true}, {}, 0, 20},
        {"pedal balance, car 20 owned", {.level = 11, .gasBreakSystemBalance = true}, {20}, 0, 0},
        {"wheel variant before a boss: car 20",
         {.level = 9, .wheelTransformSystem = true},
         {},
         0,
         20},
        {"wheel variant on a boss: car 19", {.level = 11, .wheelTransformSystem = true}, {}, 0, 19},
        {"wheel variant, car 19 owned", {.level = 11, .wheelTransformSystem = true}, {19}, 0, 0},
        {"a level with no offer", {8}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        auto owned = [&](int car) { return car == 0 || c.owned.count(car) > 0; };
        auto draw = [&](int n) { return c.draw < 0 ? n - 1 : 0; };
        EXPECT_EQ(NewCarPanel::BossClaim(c.q, owned, draw), c.car) << c.what;
    }
}

TEST(NewCarRules, TheEventsRunEndsWithACarThenCoins) {
    using S = NewCarPanel::EventStep;
    struct Case {
        int e;
        S step;
    } cases[] = {{4, S::Car},     {8, S::Car},      {12, S::Car},   {1, S::Victory},
                 {7, S::Victory}, {15, S::Victory}, {16, S::Coins}, {17, S::Victory},
                 {20, S::Coins},  {22, S::Victory}};
    for (const Case& c : cases) EXPECT_EQ(NewCarPanel::EventStepFor(c.e), c.step) << c.e;
}

// The race scene as the finish leaves it: level `won` won (the profile holds
// the next level), the player at rest; the sequence is started as the player
// car starts it. Victory screen openings are counted through the chest key the
// screen credits each time it opens after a race with a key picked up.
class NewCarPanelTest : public CarOffersFixture {
  protected:
    NewCarPanel& WinAndStop(int won) {
        Load(won);
        GameManager::SetLevel(won + 1);
        GameManager::SetLevelStatus(1);
        GameManager::SetChestKey(0);
        if (Player::instance) Player::instance->TakeKey = true;
        Orvex::DrainRecorded();
        NewCarPanel::instance->Delay(true);
        return *NewCarPanel::instance;
    }
    static int VictoryOpenings() { return GameManager::ChestKey(); }
    static bool PanelShown() { return NewCarPanel::instance->panel->activeSelf(); }
};

TEST_F(NewCarPanelTest, WinningLevelTenOffersTheSecondEpicCarForAnAd) {
    NewCarPanel& panel = WinAndStop(10);
    StepSeconds(0.6f);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(panel.newCarIndex, 7);
    EXPECT_EQ(panel.carSpriteHolder->sprite, "BossSprites/Boss7");
    EXPECT_FALSE(Tappable("NewCarPanel.NewCarPanelNoThanks")) << "no-thanks comes after 1.25 s";
    StepSeconds(1.3f);
    EXPECT_TRUE(Tappable("NewCarPanel.NewCarPanelNoThanks"));
    StepSeconds(3.0f);
    EXPECT_EQ(VictoryOpenings(), 0) << "the victory screen waits for the panel";

    ASSERT_TRUE(Tap("NewCarPanel.NewCarClaimHandleEvent").ok);
    EXPECT_FALSE(GameManager::IsCarOwned(7)) << "nothing before the ad finished";
    ASSERT_EQ(FinishAd(), "");
    Step(1);
    EXPECT_TRUE(GameManager::IsCarOwned(7));
    EXPECT_EQ(GameManager::SelectedCarIndex(), 7);
    EXPECT_EQ(panel.t_newCarCon->text, "NEW CAR!");
    const auto events = Events();
    const OutboxRecord* claimed = Find(events, "user_claimed_car");
    ASSERT_NE(claimed, nullptr);
    EXPECT_EQ(Param(*claimed, "claimedCarIndex"), "car7");
    EXPECT_EQ(claimed->level, 11);

    EXPECT_FALSE(Tappable("NewCarPanel.NewCarClaimHandleEvent"));
    ASSERT_TRUE(Tap("NewCarPanel.NewCarPanelCloser").ok);
    StepSeconds(2.0f);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(VictoryOpenings(), 1);
    EXPECT_TRUE(CompletePanel::instance->element(CompletePanel::Element::Base)->activeSelf());
}

TEST_F(NewCarPanelTest, WithCarSevenOwnedLevelTenOffersAnotherFreeEpicCar) {
    for (int car : {6, 7, 8}) GameManager::SetCarOwned(car);
    NewCarPanel& panel = WinAndStop(10);
    StepSeconds(0.6f);
    ASSERT_TRUE(PanelShown());
    EXPECT_GE(panel.newCarIndex, 9);
    EXPECT_LE(panel.newCarIndex, 14);
}

// Every way out of the panel opens the waiting victory screen once, and a
// level without an offer opens it once by itself.
TEST_F(NewCarPanelTest, TheVictoryScreenOpensExactlyOncePerWin) {
    WinAndStop(5);  // the boss: car 6 on offer
    StepSeconds(2.0f);
    ASSERT_TRUE(PanelShown());
    ASSERT_TRUE(Tap("NewCarPanel.NewCarPanelNoThanks").ok);
    StepSeconds(3.0f);
    EXPECT_EQ(VictoryOpenings(), 1);
    EXPECT_FALSE(GameManager::IsCarOwned(6));
    EXPECT_NE(Find(Events(), "user_declined_car"), nullptr);
    // An ad that finishes after the decline grants nothing.
    NewCarPanel::instance->NewCarClaimRewardTrigger();
    EXPECT_FALSE(GameManager::IsCarOwned(6));

    WinAndStop(6);  // level 7 next: no offer can follow, the screen at once
    StepSeconds(1.0f);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(VictoryOpenings(), 1);

    WinAndStop(3);  // level 4 next: a rare offer's level, but too early
    StepSeconds(1.0f);
    EXPECT_EQ(VictoryOpenings(), 0) << "it waits 1.75 s for an offer";
    StepSeconds(2.0f);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(VictoryOpenings(), 1);
    StepSeconds(3.0f);
    EXPECT_EQ(VictoryOpenings(), 1);
}

TEST_F(NewCarPanelTest, WithAdsOffTheClaimCostsEightHundredCoins) {
    Remote(R"({"rate_us_on":false,"trythiscar_popup_on":false,"adsActive":false})");
    GameManager::SetTotalCoin(799);
    NewCarPanel& panel = WinAndStop(5);
    StepSeconds(2.0f);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(panel.b_gainText->text, "CLA\u0130M");
    EXPECT_EQ(panel.b_gainIcon->sprite, "Other/Cash");
    GameManager::SetTotalCoin(799);
    ASSERT_TRUE(Tap("NewCarPanel.NewCarClaimHandleEvent").ok);
    EXPECT_FALSE(GameManager::IsCarOwned(6)) << "799 coins are not enough";
    EXPECT_EQ(GameManager::TotalCoin(), 799);
    GameManager::SetTotalCoin(800);
    ASSERT_TRUE(Tap("NewCarPanel.NewCarClaimHandleEvent").ok);
    EXPECT_TRUE(GameManager::IsCarOwned(6));
    EXPECT_EQ(GameManager::TotalCoin(), 0);
}

TEST_F(NewCarPanelTest, TheDragRacesOfferTheirOwnCars) {
    GameManager::SetTotalCoin(500);
    // Drag level 10 won: car 17, free. The finish has raised the drag level in the drag race.
    Load(7);
    RaceModes::DragActivation = true;
    GameManager::SetDragLevel(11);
    NewCarPanel::instance->Delay(true);
    StepSeconds(0.6f);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(NewCarPanel::instance->newCarIndex, 17);
    EXPECT_TRUE(NewCarPanel::instance->freeClaim());
    EXPECT_FALSE(NewCarPanel::instance->b_gainIcon->gameObject()->activeSelf());
    ASSERT_TRUE(Tap("NewCarPanel.NewCarClaimHandleEvent").ok);
    EXPECT_TRUE(GameManager::IsCarOwned(17));
    EXPECT_EQ(GameManager::TotalCoin(), 500) << "the free claim takes no coins";
    EXPECT_NE(client.Answer(BKRewardedAdResult::Finished), "") << "and shows no ad";

    // Drag level 5 won: car 15 for an ad.
    Load(7);
    RaceModes::DragActivation = true;
    GameManager::SetDragLevel(6);
    Orvex::DrainRecorded();
    NewCarPanel::instance->Delay(true);
    StepSeconds(0.6f);
    ASSERT_EQ(NewCarPanel::instance->newCarIndex, 15);
    ASSERT_TRUE(Tap("NewCarPanel.NewCarClaimHandleEvent").ok);
    ASSERT_EQ(FinishAd(), "");
    EXPECT_TRUE(GameManager::IsCarOwned(15));
    const auto events = Events();
    const OutboxRecord* claimed = Find(events, "rw_dragmode_claim_car");
    ASSERT_NE(claimed, nullptr);
    EXPECT_EQ(Param(*claimed, "claimedDragCarIndex"), "car15");
    EXPECT_EQ(claimed->level, 6);
}

// The event scene: the end of a run is paid through the panel, once.
TEST_F(NewCarPanelTest, AnEventRunEndsWithItsCarOrItsCoins) {
    GameManager::SetInEvent(1);
    GameManager::SetEventLevel(9);  // stage 8 won: the second run's car
    LoadEvent();
    GameManager::SetChestKey(0);
    if (Player::instance) Player::instance->TakeKey = true;
    Orvex::DrainRecorded();
    NewCarPanel::instance->Delay(true);
    Step(1);
    ASSERT_TRUE(PanelShown());
    EXPECT_TRUE(GameManager::IsCarOwned(13)) << "granted the moment the panel opens";
    EXPECT_EQ(GameManager::SelectedCarIndex(), 13);
    EXPECT_EQ(GameManager::InEvent(), 0);
    const auto events = Events();
    const OutboxRecord* claimed = Find(events, "user_event_claimed_car");
    ASSERT_NE(claimed, nullptr);
    EXPECT_EQ(Param(*claimed, "claimedCarIndex"), "car13");
    ASSERT_TRUE(Tap("NewCarPanel.EventNewCarPanelCloser").ok);
    StepSeconds(1.0f);
    EXPECT_EQ(VictoryOpenings(), 1);

    GameManager::SetInEvent(1);
    GameManager::SetEventLevel(21);  // stage 20 won: coins
    GameManager::SetTotalCoin(100);
    LoadEvent();
    Orvex::DrainRecorded();
    NewCarPanel::instance->Delay(true);
    Step(1);
    ASSERT_TRUE(PanelShown());
    EXPECT_TRUE(NewCarPanel::instance->moneyReward);
    EXPECT_EQ(GameManager::TotalCoin(), 1100) << "the run's prize, eventCoinReward";
    EXPECT_NE(Find(Events(), "user_event_claimMoney"), nullptr);

    GameManager::SetInEvent(1);
    GameManager::SetEventLevel(6);  // stage 5 won: the run goes on
    LoadEvent();
    NewCarPanel::instance->Delay(true);
    Step(1);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(GameManager::InEvent(), 1);
}

TEST_F(NewCarPanelTest, TheLevelStripShowsTheCarTheNextBossOffers) {
    struct Case {
        int level;
        const char* sprite;
    } cases[] = {{3, "BossSprites/Boss6"}, {7, "BossSprites/Boss7"}, {12, "BossSprites/Boss8"}};
    for (const Case& c : cases) {
        Load(c.level);
        engine::Transform* circles = LevelStructurePanel::instance->structureLayout->transform();
        ASSERT_EQ(circles->childCount(), 5);
        EXPECT_EQ(circles->GetChild(4)->gameObject()->GetComponent<engine::Image>()->sprite,
                  c.sprite)
            << c.level;
    }
}

}  // namespace
