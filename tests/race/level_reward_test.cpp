// The level reward of a won race comes from the speed the car had at the
// line, before the finish stop brakes it: the braked speed (about 0.81 of it)
// would pay about a fifth less, and a reward floor would hide either.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/race_automation.h"
#include "race/vehicle.h"
#include "race_fixture.h"

namespace {

class LevelRewardTest : public race_test::RaceFixture {};

TEST_F(LevelRewardTest, IsTheSpeedAtTheLineTimesTheFinishBlock) {
    Load(3);
    const int coinsBefore = GameManager::TotalCoin();
    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    float kmhAtLine = 0.0f;  // the speed on the last frame of the race
    for (int frame = 0; frame < 60 * 60 && LevelManager::gameState != GameState::Victory &&
                        LevelManager::gameState != GameState::Failed;
         ++frame) {
        Player* p = Player::instance;
        ASSERT_NE(p, nullptr);
        const int gear = p->vehicle->currentGear;
        if (LevelManager::gameState == GameState::Normal) {
            if (gear == 0) {
                ASSERT_EQ(RaceAutomation::Shift(1), "");
            } else if (gear < Player::TopGear() && p->devir > 0.92f) {
                ASSERT_EQ(RaceAutomation::Shift(gear + 1), "");
            }
            kmhAtLine = p->vehicle->KMh;
        }
        Step(1);
    }
    ASSERT_EQ(LevelManager::gameState, GameState::Victory);
    Player* p = Player::instance;
    // One frame of driving lies between the last sample and the line.
    EXPECT_NEAR(static_cast<float>(p->finishSpeed), kmhAtLine, 3.0f);
    Step(1);
    const float braked = p->vehicle->KMh;
    EXPECT_LT(braked, 0.9f * kmhAtLine);  // the finish stop has taken its share

    StepSeconds(15.0f);
    ASSERT_TRUE(p->levelOver);
    ASSERT_GE(p->finishFactor, 1);
    const int earned = GameManager::TotalCoin() - coinsBefore;
    EXPECT_EQ(earned, p->finishSpeed / 10 * p->finishFactor);
    EXPECT_GT(earned, static_cast<int>(braked) / 10 * p->finishFactor);
}

}  // namespace
