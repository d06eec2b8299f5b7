// A whole race the way a player (here a bot) plays it: the start button,
// the countdown, gear shifts near each shift point, the finish, the reward.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "outcome/cash_panel.h"
#include "publisher/outbox_json.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/race_automation.h"
#include "race/vehicle.h"
#include "race_fixture.h"

using race_test::RaceFixture;

namespace {

using RaceEndToEndTest = RaceFixture;

TEST_F(RaceEndToEndTest, LevelThreeStartedByTheButtonAndDrivenToAWin) {
    LevelManager& lm = Load(3);
    ASSERT_EQ(lm.enemyList.size(), 1u);
    const int coinsBefore = GameManager::TotalCoin();
    Orvex::DrainRecorded();
    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    DriveToTheFinish(60.0f);
    ASSERT_EQ(LevelManager::gameState, GameState::Victory);
    EXPECT_EQ(GameManager::Level(), 4);
    ASSERT_FALSE(lm.leaderboardList.empty());
    EXPECT_EQ(lm.leaderboardList[0], lm.player);
    EXPECT_EQ(lm.leaderboardList.size(), 2u);  // the rival joined the order at the player's finish

    // The car rolls out over the finish blocks; once it has stopped the reward is paid.
    StepSeconds(15.0f);
    EXPECT_TRUE(Player::instance->levelOver);
    const int earned = GameManager::TotalCoin() - coinsBefore;
    EXPECT_GT(earned, 0);
    EXPECT_EQ(earned, CashPanel::levelMoney);      // the coin counter credited it
    EXPECT_GE(Player::instance->finishFactor, 1);  // it stopped on a finish block

    bool started = false, completed = false, paid = false;
    for (const OutboxRecord& r : Orvex::DrainRecorded()) {
        started |= r.kind == "levelStarted" && r.level == 3;
        completed |= r.kind == "levelCompleted" && r.level == 3;
        paid |= r.kind == "transaction" && r.name == "coin" &&
                ToAutomationJson(r).value("amount", 0) == earned;
    }
    EXPECT_TRUE(started);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(paid);
}

// Each car has its own narrow lane ramp; a winner drifting off its side used
// to fall for ever without slowing, so the level never ended.
TEST_F(RaceEndToEndTest, AWinnerThatLeavesItsRampIsStoppedAndPaid) {
    Load(3);
    const int coinsBefore = GameManager::TotalCoin();
    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    DriveToTheFinish(60.0f);
    ASSERT_EQ(LevelManager::gameState, GameState::Victory);
    Player* p = Player::instance;
    ASSERT_FALSE(p->levelOver);

    // Shoved sideways past the ramp's edge at speed.
    engine::Rigidbody* body = p->vehicle->ms_Rigidbody;
    body->SetVelocity(body->velocity() + engine::Vector3{15.0f, 0.0f, 0.0f});
    StepSeconds(6.0f);
    EXPECT_TRUE(p->levelOver);
    EXPECT_LT(p->transform()->position().y, p->finishHeight - 5.0f);  // it did fall
    EXPECT_GT(GameManager::TotalCoin(), coinsBefore);
}

// A car shoved off its lane mid-race is put back on the road behind where it
// left, and can still win; before, it fell for ever and the race never ended.
TEST_F(RaceEndToEndTest, ACarThatLeavesTheRoadInTheRaceIsPutBackOnItsLane) {
    Load(3);
    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    while (LevelManager::gameState != GameState::Normal) Step(1);
    ASSERT_EQ(RaceAutomation::Shift(1), "");
    StepSeconds(2.0f);
    Player* p = Player::instance;
    engine::Rigidbody* body = p->vehicle->ms_Rigidbody;
    const float leftAt = p->transform()->position().z;
    body->SetVelocity(body->velocity() + engine::Vector3{12.0f, 0.0f, 0.0f});
    bool fell = false;
    for (int frame = 0; frame < 600 && !fell; ++frame) {
        Step(1);
        fell = p->transform()->position().y < p->startHeight - 5.0f;
    }
    ASSERT_TRUE(fell);
    StepSeconds(3.0f);
    EXPECT_NEAR(p->transform()->position().x, p->laneX, 0.5f);
    EXPECT_NEAR(p->transform()->position().y, p->startHeight, 1.5f);  // on the road again
    EXPECT_LT(p->transform()->position().z, leftAt + 10.0f);
    DriveToTheFinish(90.0f);
    EXPECT_NE(LevelManager::gameState, GameState::Normal);  // the race ended, won or lost
}

}  // namespace
