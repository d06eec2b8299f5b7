/*
 * Checks the end-of-race screen at two depths: its static rules are called with plain values, and
 * the screen itself is opened in a loaded level. The screen tests open it by a helper, a direct
 * call or a fully driven race, press its handlers, answer the ad and then read coins, flags,
 * labels and recorded events. Balance, level counters, mode flags and the played flags are static,
 * so tests set the ones they rely on before the step they examine. Recorded events are drained
 * just before a tap, so that what is found afterwards belongs to that tap.
 */
#include "outcome/complete_panel.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/remote_config_manager.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "outcome/dynamic_rewarded.h"
#include "outcome/finish_times.h"
#include "outcome_fixture.h"

namespace outcome_test {
namespace {

using E = CompletePanel::Element;
using Set = CompletePanel::ElementSet;

// ---- rules -----------------------------------------------------------------------

TEST(CompletePanelRules, EachOutcomeOpensItsElements) {
    // A row names only the facts that hold; the fields left out keep their defaults, so {} is a
    // plain loss. The rows also pin which fact wins: the bar takes the triple button's place and
    // overrides the chase, an offered skip takes the failure title's place, and a drag race
    // between levels brings the board back in place of the robber.
    struct Case {
        const char* what;
        CompletePanel::Outcome outcome;
        Set opened;
    } cases[] = {
        {"win",
         {.victory = true},
         CompletePanel::Set(
             {E::Base, E::FinishingBoard, E::TripleButton, E::NextButton, E::RewardDisplay})},
        {"win on a bar level",
         {.victory = true, .multiplierBar = true},
         CompletePanel::Set(
             {E::Base, E::FinishingBoard, E::NextButton, E::RewardDisplay, E::MultiplierBar})},
        {"bar before chase",
         {.victory = true, .multiplierBar = true, .chase = true},
         CompletePanel::Set(
             {E::Base, E::FinishingBoard, E::NextButton, E::RewardDisplay, E::MultiplierBar})},
        {"chase won",
         {.victory = true, .chase = true},
         CompletePanel::Set(
             {E::Base, E::TripleButton, E::NextButton, E::RewardDisplay, E::ChasePicture})},
        {"level-2 chase won",
         {.victory = true, .levelTwoChase = true},
         CompletePanel::Set(
             {E::Base, E::TripleButton, E::NextButton, E::RewardDisplay, E::RobberPicture})},
        {"loss",
         {},
         CompletePanel::Set({E::Base, E::FinishingBoard, E::FailureTitle, E::RetryButtons})},
        {"loss with the skip",
         {.skipOffered = true},
         CompletePanel::Set({E::Base, E::FinishingBoard, E::RetryButtons, E::SkipButton})},
        {"level-2 chase lost",
         {.levelTwoChase = true},
         CompletePanel::Set({E::Base, E::FailureTitle, E::RetryButtons, E::RobberPicture})},
        {"level-2 chase lost in a drag race",
         {.levelTwoChase = true, .dragBetweenLevels = true},
         CompletePanel::Set({E::Base, E::FinishingBoard, E::FailureTitle, E::RetryButtons})},
    };
    for (const Case& c : cases) EXPECT_EQ(CompletePanel::OpenedSet(c.outcome), c.opened) << c.what;
}

// The first number must reach the second: 1 against 2 is refused, 2 against 2 already passes. Each
// of the last two flags refuses alone, even at 7 losses.
TEST(CompletePanelRules, TheSkipNeedsEnoughLossesInARowAndNoChase) {
    EXPECT_FALSE(CompletePanel::SkipOffered(1, 2, true, false, false));
    EXPECT_TRUE(CompletePanel::SkipOffered(2, 2, true, false, false));
    EXPECT_TRUE(CompletePanel::SkipOffered(7, 2, true, false, false));
    EXPECT_FALSE(CompletePanel::SkipOffered(7, 2, false, false, false));  // switched off
    EXPECT_FALSE(CompletePanel::SkipOffered(7, 2, true, true, false));
    EXPECT_FALSE(CompletePanel::SkipOffered(7, 2, true, false, true));
}

// The rows follow the remainder of level - (start + 1) divided by frequency, with a bar where it
// is 0: level 11 with 4 and 3 gives 6 % 3 = 0, level 12 gives 7 % 3 = 1. A remainder by zero is
// undefined for C++ integers, so frequency 0 cannot go through a plain %.
TEST(CompletePanelRules, MultiplierBarLevels) {
    struct Case {
        int level, start, frequency;
        bool bar;
    } cases[] = {
        // clang-format off
        {5, 4, 5, true},    // the defaults: 5, 10, 15, ...
        {10, 4, 5, true},
        {15, 4, 5, true},
        {4, 4, 5, false},
        {6, 4, 5, false},
        {9, 4, 5, false},
        {11, 4, 5, false},
        {3, 4, 5, false},   // -2 leaves -2
        {0, 4, 5, true},    // -5 leaves 0: the remainder is truncated, not floored
        {9, 4, 0, false},   // q = 0 leaves the dividend: only s + 1
        {5, 4, 0, true},
        {8, 4, -1, true},   // q = -1 leaves nothing: every level
        {11, 4, 3, true},
        {12, 4, 3, false},
        // clang-format on
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompletePanel::IsMultiplierBarLevel(true, c.level, c.start, c.frequency), c.bar)
            << "level " << c.level << " s " << c.start << " q " << c.frequency;
    // With the first argument false the same 5, 4, 5 that gives a bar in the table gives none.
    EXPECT_FALSE(CompletePanel::IsMultiplierBarLevel(false, 5, 4, 5));
}

// ---- the screen ------------------------------------------------------------------

class CompletePanelTest : public OutcomeFixture {};

TEST_F(CompletePanelTest, AWinShowsTheRewardTheTripleAndTheBoard) {
    Load(3);
    // A finishing order with the player second.
    LevelManager& lm = *LevelManager::instance;
    // Two finishers leave the third row without a car, which is why leaderboardPoses[2] must be
    // inactive below.
    lm.leaderboardList = {lm.enemyList.front(), lm.player};
    // 64 lies within the 50 to 2999 limits of SetCoin, so the screen has to show it unchanged.
    CashPanel::SetCoin(64);
    CompletePanel& panel = *CompletePanel::instance;
    panel.CompleteWith(true, 0.5f);
    // Checks at 0.4 s and 0.6 s bracket the 0.5 s delay passed to CompleteWith.
    StepSeconds(0.4f);
    EXPECT_FALSE(Shown(E::Base));
    StepSeconds(0.2f);
    EXPECT_EQ(panel.openedSet(), CompletePanel::OpenedSet({.victory = true}));
    // Walks through all elements, so one that is visible without being in the set fails just like
    // one that is missing.
    for (int i = 0; i < CompletePanel::kElementCount; ++i)
        EXPECT_EQ(Shown(static_cast<E>(i)), panel.openedSet()[i]) << i;
    EXPECT_EQ(panel.levelMoneyText->text, "64");
    // The reward plus its double: 64 + 128 = 192.
    EXPECT_EQ(panel.multiplierTextVictory->text, "192");
    EXPECT_EQ(panel.nextButtonText->text, "NEXT");
    EXPECT_TRUE(panel.leaderboardPoses[0].row->activeSelf());
    EXPECT_TRUE(panel.leaderboardPoses[1].row->activeSelf());
    EXPECT_FALSE(panel.leaderboardPoses[2].row->activeSelf());
    // Row 1 is the second place, where the list above put the player; that row alone is checked
    // for the green plate and the white name.
    EXPECT_EQ(panel.leaderboardPoses[1].name->text, GameManager::Username());
    EXPECT_EQ(panel.leaderboardPoses[1].name->color, engine::Color::white());
    EXPECT_EQ(panel.leaderboardPoses[1].image->color, (engine::Color{0.51f, 0.88f, 0.18f, 1.0f}));
    EXPECT_NE(panel.leaderboardPoses[0].image->color, panel.leaderboardPoses[1].image->color);
}

TEST_F(CompletePanelTest, TheTripleOf1500AddsTheClampedDouble) {
    // Starting from zero makes the balance the plain sum of the credits that follow.
    GameManager::SetTotalCoin(0);
    OpenScreen(4, true, 1500);
    EXPECT_EQ(GameManager::TotalCoin(), 1500);
    // Drops the records made while the screen opened, so the transaction found later can only come
    // from the tap or its ad.
    Orvex::DrainRecorded();
    // Argument 1 is the choice with the ad, 0 the plain one.
    ASSERT_TRUE(TapArg("CompletePanel.LevelPassVictoryHandleEvent", 1));
    ASSERT_TRUE(AdOnScreen());
    AnswerAd(BKRewardedAdResult::Finished);
    // The second credit overwrites levelMoney: the double of 1500 is 3000, cut to 2999. The
    // balance adds both credits, 1500 + 2999 = 4499.
    EXPECT_EQ(CashPanel::levelMoney, 2999);
    EXPECT_EQ(GameManager::TotalCoin(), 4499);
    const auto records = Drain();
    EXPECT_NE(Find(records, "event", "user_collect_ads_x3"), nullptr);
    const auto t = Find(records, "transaction", "levelend_rewarded");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t["finalAmount"], 4499);
    // No second claim; the next race 1.3 s later.
    EXPECT_FALSE(CompletePanel::instance->watchAdsButton->interactable);
    EXPECT_FALSE(CompletePanel::instance->nextButton->interactable);
    // 1.2 s and then 1.35 s bracket the 1.3 s wait. The drag map flag is still off at the first
    // check, so neither the tap nor the reward turns it on.
    StepSeconds(1.2f);
    EXPECT_TRUE(Shown(E::Base));
    EXPECT_FALSE(RaceModes::DragMapActivation);
    StepSeconds(0.15f);
    EXPECT_TRUE(RaceModes::DragMapActivation);
    EXPECT_FALSE(Shown(E::Base));  // the next race's scene
    // The change of scene must not credit the reward again.
    EXPECT_EQ(GameManager::TotalCoin(), 4499);
}

// The triple button reads what its ad will credit: the extra is clamped like every reward.
TEST_F(CompletePanelTest, TheTripleButtonShowsWhatItPays) {
    struct Row {
        int reward;
        int total;
    };
    // Each total is the reward plus its clamped double: 64 + 128 = 192, 1500 + 2999 = 4499, 2999 +
    // 2999 = 5998.
    const Row rows[] = {
        {64, 192},
        {1500, 4499},  // the extra 3000 is credited as 2999
        {2999, 5998},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reward);
        // The balance is static and would carry the previous row's coins into this one.
        GameManager::SetTotalCoin(0);
        CompletePanel& panel = OpenScreen(4, true, row.reward);
        EXPECT_EQ(panel.multiplierTextVictory->text, std::to_string(row.total));
        ASSERT_TRUE(TapArg("CompletePanel.LevelPassVictoryHandleEvent", 1));
        AnswerAd(BKRewardedAdResult::Finished);
        // The label and the balance are held to the same number, so a change to the clamp in only
        // one of them fails here.
        EXPECT_EQ(GameManager::TotalCoin(), row.total);
    }
}

TEST_F(CompletePanelTest, ASkippedAdLeavesTheScreenAsItWas) {
    GameManager::SetTotalCoin(0);
    OpenScreen(4, true, 200);
    ASSERT_TRUE(TapArg("CompletePanel.LevelPassVictoryHandleEvent", 1));
    AnswerAd(BKRewardedAdResult::Skipped);
    // Longer than the 1.3 s between a finished ad and the next race, so a load started by mistake
    // would have shown itself by now.
    StepSeconds(2.0f);
    EXPECT_EQ(GameManager::TotalCoin(), 200);
    EXPECT_TRUE(Shown(E::TripleButton));
    EXPECT_TRUE(CompletePanel::instance->watchAdsButton->interactable);
    EXPECT_TRUE(CompletePanel::instance->nextButton->interactable);
    EXPECT_FALSE(world.sceneLoadPending());
}

TEST_F(CompletePanelTest, NextTakesTheRewardAndLoadsTheNextLevel) {
    GameManager::SetTotalCoin(0);
    OpenScreen(3, true, 80);
    Orvex::DrainRecorded();
    ASSERT_TRUE(TapArg("CompletePanel.LevelPassVictoryHandleEvent", 0));
    // The reward was already credited when the screen opened; the plain choice adds nothing to the
    // 80.
    EXPECT_EQ(GameManager::TotalCoin(), 80);
    EXPECT_FALSE(CompletePanel::instance->nextButton->interactable);
    const auto records = Drain();
    const auto e = Find(records, "event", "user_victory_noThanks");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e["params"]["coin"], 80);
    const auto t = Find(records, "transaction", "levelend_noThanks");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t["amount"], 80);  // the balance at race start was 0
    EXPECT_EQ(t["finalAmount"], 80);
    // 0.9 s and 1.1 s bracket the wait after the plain choice, which is shorter than the one after
    // a finished ad.
    StepSeconds(0.9f);
    EXPECT_TRUE(Shown(E::Base));
    StepSeconds(0.2f);
    EXPECT_FALSE(Shown(E::Base));  // a fresh scene, the screen closed
    // The new race waits for its start, so the level was really set up again and the screen not
    // merely hidden.
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);
}

TEST_F(CompletePanelTest, WithoutAdsOnlyTheEnlargedPlainChoiceShows) {
    Remote(R"({"adsActive": false})");
    CompletePanel& panel = OpenScreen(3, true, 100);
    EXPECT_FALSE(Shown(E::TripleButton));
    EXPECT_TRUE(Shown(E::NextButton));
    EXPECT_EQ(panel.nextButtonText->text, "COLLECT");
    auto* next = panel.nextButton->GetComponent<engine::RectTransform>();
    // With the triple button gone the remaining button is moved and scaled up by half, and its
    // child 0 is switched on; position, scale and child are checked together because they make up
    // one layout.
    EXPECT_EQ(next->anchoredPosition(), (engine::Vector2{0, -150}));
    EXPECT_EQ(next->transform()->localScale(), (engine::Vector3{1.5f, 1.5f, 0.0f}));
    EXPECT_TRUE(next->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(panel.nextButtonText->GetComponent<engine::RectTransform>()->anchoredPosition(),
              (engine::Vector2{0, 30}));
    // Hiding the button is not enough: a lookup of the handler with argument 1 must find no
    // target, so a tap on the ad choice cannot be made through it either.
    EXPECT_FALSE(engine::HandlerTargets::Find("CompletePanel.LevelPassVictoryHandleEvent",
                                              engine::HandlerArg{1}));
}

TEST_F(CompletePanelTest, ABonusLevelShowsTheRampCoinsPlusThePickups) {
    Load(3);
    RaceModes::BonusActivation = true;
    Player::bonusMoney = 4;  // 4 × 15 = 60 of the reward
    CashPanel::SetCoin(100);
    // Even with a delay of 0 the test gives the panel one frame before reading its label.
    CompletePanel::instance->CompleteWith(true, 0.0f);
    Step(1);
    // The pickups are split off the reward, not added to it: 100 - 60 leaves 40 for the first
    // number, and the two still sum to 100.
    EXPECT_EQ(CompletePanel::instance->levelMoneyText->text, "40+60");
}

// Level 2 is played as a chase by default: a loss there calls for another go.
TEST_F(CompletePanelTest, TheChasesShowTheirCars) {
    CompletePanel& lost = OpenScreen(2, false);
    ASSERT_TRUE(LevelManager::LevelTwoOnTheRunOn);
    // The whole set is compared with the rule's answer for a lost level-2 chase, which ties the
    // screen to the table tested above.
    EXPECT_EQ(lost.openedSet(), CompletePanel::OpenedSet({.levelTwoChase = true}));
    EXPECT_TRUE(Shown(E::RobberPicture));
    EXPECT_FALSE(Shown(E::FinishingBoard));
    EXPECT_EQ(lost.failureTitle->text, "CHASE HIM!");
    EXPECT_FALSE(lost.failureTitleLocalized);
    EXPECT_EQ(lost.robberPicture->sprite, "OntherRunCar/Robber");

    // The chase mode opens from level 4 (below it the flag is cleared).
    RaceModes::OnTheRunActive = true;
    // The chase keeps a counter of its own: 3 here selects the Boss3 picture although the race is
    // opened on level 4.
    GameManager::SetOnTheRunLevel(3);
    CompletePanel& won = OpenScreen(4, true);
    EXPECT_TRUE(Shown(E::ChasePicture));
    EXPECT_FALSE(Shown(E::FinishingBoard));
    EXPECT_EQ(won.chasePicture->sprite, "OntherRunCar/Boss3");
}

TEST_F(CompletePanelTest, HandlersRefuseArgumentsOtherThan0And1) {
    CompletePanel& panel = OpenScreen(3, false);
    // The capture has to exist before the calls, as it is what the two error messages are read
    // from. The handlers are called directly because the arguments 2 and -1 belong to no choice on
    // the screen.
    engine::LogCapture log;
    panel.LevelPassVictoryHandleEvent(2);
    panel.LevelPassFailHandleEvent(-1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LevelPassVictoryHandleEvent takes 0 or 1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LevelPassFailHandleEvent takes 0 or 1"));
    // One frame gives a wrongly requested ad the chance to appear before its absence is checked.
    Step(1);
    EXPECT_FALSE(AdOnScreen());
    EXPECT_TRUE(Shown(E::RetryButtons));
}

TEST(CompletePanelRules, TheBoardsTimesAndTheReasonOfALoss) {
    // Row 0 prints its own time, rounded to two decimals. Later rows print the gap to the leader's
    // time in the third argument: 15.5 - 14.25 = 1.25, while 14.0 - 14.25 is negative and held at
    // 0.
    EXPECT_EQ(CompletePanel::TimeText(0, 14.256f, 14.256f), "14.26 s");
    EXPECT_EQ(CompletePanel::TimeText(1, 15.5f, 14.25f), "+1.25 s");
    EXPECT_EQ(CompletePanel::TimeText(3, 14.0f, 14.25f), "+0.00 s");  // never a negative gap

    // Names and times are parallel lists in finishing order. The margin is taken from the first
    // entry, not from the car just ahead: 23.456 - 20 = 3.456, shown as 3.46, with Aurelio's 21
    // ignored.
    const std::vector<std::string> order = {"Zora", "Aurelio", "You"};
    const std::vector<float> times = {20.0f, 21.0f, 23.456f};
    EXPECT_EQ(CompletePanel::FailureReasonText(order, times, "You"), "Zora beat you by 3.46 s");
    // A player in first place has lost to no one, so the text is empty.
    EXPECT_EQ(CompletePanel::FailureReasonText({"You", "Zora"}, {10, 11}, "You"), "");
    // A photo finish still names a margin, the player missing names none.
    EXPECT_EQ(CompletePanel::FailureReasonText({"Zora", "You"}, {10, 10}, "You"),
              "Zora beat you by 0.01 s");
    EXPECT_EQ(CompletePanel::FailureReasonText(order, times, "Nobody"), "");
    EXPECT_EQ(CompletePanel::FailureReasonText({}, {}, "You"), "");
}

// After a win, once the car has come to rest, the victory screen follows by itself.
TEST_F(CompletePanelTest, AWonRaceOpensTheVictoryScreenAfterTheCarStops) {
    Load(3);
    const race_test::RaceOutcome r =
        race_test::DriveLoadedRace(world, race_test::ShiftPolicy::AtShiftPoints);
    ASSERT_EQ(r.end, GameState::Victory);
    // The cap of 20 s at 60 frames a second turns a car that never comes to rest into a failed
    // assertion instead of an endless loop.
    for (int i = 0; i < 60 * 20 && !Player::instance->levelOver; ++i) Step(1);
    ASSERT_TRUE(Player::instance->levelOver);
    // 50 is the least SetCoin credits, so this holds for any credited race whatever the driven
    // time was.
    EXPECT_GE(CashPanel::levelMoney, 50);
    // After level 3 the screen waits half a second plus the car offer's 1.75 s, 2.25 s in all; the
    // checks at 2.2 s and 2.3 s lie on either side.
    StepSeconds(2.2f);
    EXPECT_FALSE(Shown(E::Base));
    StepSeconds(0.1f);
    EXPECT_TRUE(Shown(E::TripleButton));
    EXPECT_FALSE(Player::instance->vehicle->nameCanvas->activeSelf());
    EXPECT_EQ(CompletePanel::instance->levelMoneyText->text, std::to_string(CashPanel::levelMoney));
}

// The board of a won race: the player's own time first, then each rival's
// gap, the same times the race driver measured on its own clock.
TEST_F(CompletePanelTest, AWonRaceShowsEachCarsTimeAndGap) {
    Load(3);
    const race_test::RaceOutcome r =
        race_test::DriveLoadedRace(world, race_test::ShiftPolicy::AtShiftPoints);
    ASSERT_EQ(r.end, GameState::Victory);
    for (int i = 0; i < 60 * 30 && !Shown(E::NextButton); ++i) Step(1);
    ASSERT_TRUE(Shown(E::NextButton));
    const auto& results = FinishTimes::instance->results();
    // One result for the player and one for each rival; the row loop below relies on this when it
    // indexes rivals with i - 1.
    ASSERT_EQ(results.size(), 1 + r.rivalSeconds.size());
    EXPECT_EQ(results[0].name, GameManager::Username());
    // The panel's times and the driver's are measured separately, so they may differ by up to two
    // frames.
    EXPECT_NEAR(results[0].seconds, r.raceSeconds, 2.0f / 60);
    const auto& rows = CompletePanel::instance->leaderboardPoses;
    EXPECT_EQ(rows[0].time->text, CompletePanel::TimeText(0, results[0].seconds, 0));
    std::vector<float> rivals = r.rivalSeconds;
    // The driver lists rivals by car, the results by finishing order; sorting makes entry i - 1
    // match result i.
    std::sort(rivals.begin(), rivals.end());
    for (size_t i = 1; i < results.size(); ++i) {
        EXPECT_TRUE(results[i].projected) << i;  // stopped before the line at the player's finish
        // The driver projects from the speed after the finish, which may already be none.
        if (rivals[i - 1] < 1e6f)
            EXPECT_NEAR(results[i].seconds, rivals[i - 1], 0.25f) << results[i].name;
        // Results must not run backwards; the small tolerance lets two cars tie.
        EXPECT_GT(results[i].seconds, results[i - 1].seconds - 1e-3f) << i;
        EXPECT_EQ(rows[i].time->text,
                  CompletePanel::TimeText(i, results[i].seconds, results[0].seconds));
        // The sign is there even for a gap of nothing, which reads +0.00 s.
        EXPECT_EQ(rows[i].time->text.front(), '+') << rows[i].time->text;
    }
    // A won race has no reason to give, so its line stays hidden.
    EXPECT_FALSE(CompletePanel::instance->failureReason->gameObject()->activeSelf());
}

// A won level after which no car offer can come: the screen opens half a
// second after the car comes to rest, not after the offer's 1.75 s more.
TEST_F(CompletePanelTest, AfterAnOrdinaryWinTheScreenOpensHalfASecondAfterTheStop) {
    Load(6);
    ASSERT_EQ(race_test::DriveLoadedRace(world, race_test::ShiftPolicy::AtShiftPoints).end,
              GameState::Victory);
    for (int i = 0; i < 60 * 20 && !Player::instance->levelOver; ++i) Step(1);
    ASSERT_TRUE(Player::instance->levelOver);
    // 0.45 s and 0.55 s bracket the half second; the longer wait for a car offer would keep the
    // screen closed at both.
    StepSeconds(0.45f);
    EXPECT_FALSE(Shown(E::Base));
    StepSeconds(0.1f);
    EXPECT_TRUE(Shown(E::NextButton));
}

// The skip moves on the counter of the mode that was lost and leaves that mode.
TEST_F(CompletePanelTest, TheSkipRewardMovesOnTheLostModesLevel) {
    Remote(R"({"Drag_mode_unlocked_level": 1})");  // a drag race on level 3
    struct Case {
        const char* what;
        bool drag, bonus;
        int level, dragLevel, bonusLevel;  // after the skip, from 3, 3, 3
    } cases[] = {
        {"normal level", false, false, 4, 3, 3},
        {"drag race", true, false, 3, 4, 3},
        {"bonus level", false, true, 3, 3, 4},
    };
    for (const Case& c : cases) {
        // All three counters start equal, so the one that moved to 4 names the mode the skip was
        // credited to.
        GameManager::SetLevel(3);
        GameManager::SetDragLevel(3);
        GameManager::SetBonusLevel(3);
        GameManager::SetFailCount(4);
        // Both start true, so a row shows which one the skip clears: only that of the mode just
        // lost.
        CompletePanel::dragPlayed = CompletePanel::bonusPlayed = true;
        RaceModes::DragActivation = c.drag;
        RaceModes::BonusActivation = c.bonus;
        CompletePanel& panel = OpenScreen(3, false);
        // Calls the reward directly, without the ad; the tap and the ad are covered by the loss
        // tests below.
        panel.SkipLevelRewardTrigger();
        EXPECT_EQ(GameManager::Level(), c.level) << c.what;
        EXPECT_EQ(GameManager::DragLevel(), c.dragLevel) << c.what;
        EXPECT_EQ(GameManager::BonusLevel(), c.bonusLevel) << c.what;
        EXPECT_EQ(GameManager::FailCount(), 0) << c.what;
        EXPECT_FALSE(RaceModes::DragActivation) << c.what;
        EXPECT_FALSE(RaceModes::BonusActivation) << c.what;
        EXPECT_EQ(CompletePanel::dragPlayed, !c.drag) << c.what;
        EXPECT_EQ(CompletePanel::bonusPlayed, !c.bonus) << c.what;
        // The reload is only pending at this point, so the values above are those the skip itself
        // wrote, before a new scene could touch them.
        EXPECT_TRUE(world.sceneLoadPending()) << c.what;
    }
}

// ---- losses ----------------------------------------------------------------------

class CompletePanelLosses : public OutcomeFixture {
  protected:
    // Plays the loaded level in second gear, lost, and waits for the screen.
    void LoseLoaded() {
        // Staying in second gear makes the car slow enough to lose without touching the rivals.
        const race_test::RaceOutcome r =
            race_test::DriveLoadedRace(world, race_test::ShiftPolicy::SecondGearOnly);
        ASSERT_EQ(r.end, GameState::Failed);
        StepSeconds(1.1f);
        ASSERT_TRUE(Shown(E::RetryButtons));
    }
    // Unlike LoseLoaded this stops at the result and does not wait for the screen. Both helpers
    // return void because gtest's ASSERT macros require it.
    void WinLoaded() {
        ASSERT_EQ(race_test::DriveLoadedRace(world, race_test::ShiftPolicy::AtShiftPoints).end,
                  GameState::Victory);
    }
};

TEST_F(CompletePanelLosses, TheSkipComesWithTheSecondLossAndALevelSkipResetsTheCount) {
    Remote(R"({"ontherun_open_level_two": false})");  // level 2 as an ordinary level
    // The count starts at 0, so the first loss makes it 1, below the two needed, and the second
    // makes it 2.
    GameManager::SetFailCount(0);
    Load(2);
    LoseLoaded();
    EXPECT_TRUE(Shown(E::FailureTitle));
    EXPECT_FALSE(Shown(E::SkipButton));
    ASSERT_TRUE(TapArg("CompletePanel.LevelPassFailHandleEvent", 0));
    // The status is cleared by the handler at once, before the reload is run.
    EXPECT_EQ(GameManager::LevelStatus(), 0);
    FinishReload();
    // A plain retry repeats the same level and keeps the loss count, which the second loss then
    // raises to 2.
    EXPECT_EQ(GameManager::Level(), 2);
    LoseLoaded();
    EXPECT_EQ(GameManager::FailCount(), 2);
    EXPECT_FALSE(Shown(E::FailureTitle));
    EXPECT_TRUE(Shown(E::SkipButton));

    Orvex::DrainRecorded();
    ASSERT_TRUE(Tap("CompletePanel.Skiplevel").ok);
    AnswerAd(BKRewardedAdResult::Finished);
    EXPECT_EQ(GameManager::Level(), 3);
    EXPECT_EQ(GameManager::FailCount(), 0);
    const auto records = Drain();
    EXPECT_NE(Find(records, "event", "rw_level_skip_tapped"), nullptr);
    const auto done = Find(records, "event", "rw_level_skip_completed");
    ASSERT_NE(done, nullptr);
    // The event carries the level reached, 3, not the skipped 2.
    EXPECT_EQ(done["level"], 3);
    FinishReload();
    // Reads the level from the reloaded race as well, so the counter and the scene are known to
    // agree.
    EXPECT_EQ(RaceAutomation::State().level, 3);
}

TEST_F(CompletePanelLosses, AWinResetsTheCountSoTheNextLossOffersNoSkip) {
    Remote(R"({"ontherun_open_level_two": false})");
    // 5 is far above the two losses needed: were the win not to clear it, the next loss would make
    // it 6 and offer the skip.
    GameManager::SetFailCount(5);
    Load(2);
    WinLoaded();
    EXPECT_EQ(GameManager::FailCount(), 0);
    // Loads level 2 by number, so the loss happens there whatever the win did to the level
    // counter.
    Load(2);
    LoseLoaded();
    EXPECT_EQ(GameManager::FailCount(), 1);
    EXPECT_FALSE(Shown(E::SkipButton));
    EXPECT_TRUE(Shown(E::FailureTitle));
}

// A drag race entered between levels is a single race: a plain retry leaves
// it, the speed-up retry plays it again.
TEST_F(CompletePanelLosses, ALostDragRaceRetriedWithAndWithoutTheAd) {
    Remote(R"({"new_drag_mode_on": true})");
    struct Case {
        int isAds;
        bool dragAfter, dragPlayedAfter, boost;
    } cases[] = {
        {0, false, false, false},
        {1, true, true, true},
    };
    for (const Case& c : cases) {
        RaceModes::DragActivation = true;
        // Off at the start, so that seeing it on after the ad proves the speed-up retry set it.
        RaceModes::DragMapActivation = false;
        CompletePanel::dragPlayed = true;
        GameManager::SetTryAgainBoost(0);
        // Starts at 1 because both retries are expected to bring it to 0.
        GameManager::SetLevelStatus(1);
        CompletePanel& panel = OpenScreen(3, false);
        panel.LevelPassFailHandleEvent(c.isAds);
        if (c.isAds == 1) {
            ASSERT_TRUE(AdOnScreen());
            // With the ad still open nothing may reload; the retry waits for its answer.
            EXPECT_FALSE(world.sceneLoadPending());
            AnswerAd(BKRewardedAdResult::Finished);
            EXPECT_TRUE(RaceModes::DragMapActivation);
        }
        EXPECT_EQ(RaceModes::DragActivation, c.dragAfter) << c.isAds;
        EXPECT_EQ(CompletePanel::dragPlayed, c.dragPlayedAfter) << c.isAds;
        EXPECT_EQ(GameManager::TryAgainBoost(), c.boost ? 1 : 0) << c.isAds;
        EXPECT_EQ(GameManager::LevelStatus(), 0);
    }
}

TEST_F(CompletePanelTest, LeavingThroughTheScreenEndsTheSideModeThatRan) {
    struct Case {
        const char* what;
        bool dragBetweenLevels, bonusOffers;  // the remote switches
        bool drag, bonus;                     // the mode that ran
        bool dragAfter, bonusAfter, dragPlayed, bonusPlayed;
    } cases[] = {
        {"normal level", true, true, false, false, false, false, true, true},
        // bonusPlayed is left as it was (false here)
        {"between-levels drag race", true, true, true, false, false, false, false, false},
        {"drag mode on its own stays on", false, true, true, false, true, false, true, true},
        {"bonus level", true, true, false, true, false, false, true, false},
        {"bonus level with its offers off", true, false, false, true, false, true, true, true},
    };
    // One load serves all rows, since UpdateModeFlags is static and changes flags only; no row
    // needs the screen open.
    Load(3);
    RemoteConfigManager& rc = *RemoteConfigManager::instance;
    for (const Case& c : cases) {
        // Written straight into the live configuration. These switches decide whether a mode ends:
        // with its switch off, the mode that ran stays on, as the third and fifth rows show.
        rc.dragbetweenLevelActivation = c.dragBetweenLevels;
        rc.bonusLevelActivation = c.bonusOffers;
        RaceModes::DragActivation = c.drag;
        RaceModes::BonusActivation = c.bonus;
        // Starts as the opposite of the expected value, so every row proves that dragPlayed was
        // written. bonusPlayed starts false, so only the rows expecting true prove a write to it.
        CompletePanel::dragPlayed = !c.dragPlayed;
        CompletePanel::bonusPlayed = false;
        CompletePanel::UpdateModeFlags();
        EXPECT_EQ(RaceModes::DragActivation, c.dragAfter) << c.what;
        EXPECT_EQ(RaceModes::BonusActivation, c.bonusAfter) << c.what;
        EXPECT_EQ(CompletePanel::dragPlayed, c.dragPlayed) << c.what;
        EXPECT_EQ(CompletePanel::bonusPlayed, c.bonusPlayed) << c.what;
    }
}

// A loss says who won and by how much: the winner's margin over the player
// on the same clock the race driver keeps.
TEST_F(CompletePanelLosses, ALostRaceSaysWhoWonAndByHowMuch) {
    Remote(R"({"ontherun_open_level_two": false})");
    GameManager::SetFailCount(0);  // the first loss: the title, not the skip
    Load(2);
    const race_test::RaceOutcome r =
        race_test::DriveLoadedRace(world, race_test::ShiftPolicy::SecondGearOnly);
    ASSERT_EQ(r.end, GameState::Failed);
    StepSeconds(1.1f);
    ASSERT_TRUE(Shown(E::FailureTitle));
    const LevelManager* lm = LevelManager::instance;
    const std::string winner = lm->leaderboardList.front()->name;
    // Too large to pass for a race time: if no rival bears the winner's name, the comparison below
    // fails instead of matching by chance.
    float winnerSeconds = 1e9f;
    // rivalSeconds is indexed like enemyList, not by finishing order, so the winner's time has to
    // be found by name.
    for (size_t i = 0; i < lm->enemyList.size(); ++i)
        if (lm->enemyList[i]->name == winner) winnerSeconds = r.rivalSeconds[i];
    const auto& results = FinishTimes::instance->results();
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results[0].name, winner);
    // The winner crossed the line, so this time is measured and not projected from a speed.
    EXPECT_FALSE(results[0].projected);
    EXPECT_NEAR(results[0].seconds, winnerSeconds, 2.0f / 60);
    // Stays -1 if the player is absent from the results, which then fails the comparison with the
    // driven time.
    float mine = -1;
    for (const auto& res : results)
        if (res.name == GameManager::Username()) mine = res.seconds;
    EXPECT_NEAR(mine, r.raceSeconds, 2.0f / 60);
    const engine::Text* reason = CompletePanel::instance->failureReason;
    EXPECT_TRUE(reason->gameObject()->activeInHierarchy());
    // The margin is formed from the unrounded times and rounded once, the same way the panel's
    // text has to be.
    EXPECT_EQ(reason->text,
              fmt::format("{} beat you by {:.2f} s", winner, mine - results[0].seconds));
    // Keeps the margin well above 0.01 s, the least a loss is said to be lost by, so the text is
    // tested with a real gap.
    EXPECT_GT(mine - results[0].seconds, 0.1f);
    EXPECT_EQ(CompletePanel::instance->failureTitle->text, "LEVEL FAILED");
}

}  // namespace
}  // namespace outcome_test
