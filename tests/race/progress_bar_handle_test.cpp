#include "race/progress_bar_handle.h"

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "race/player.h"
#include "race/race_automation.h"
#include "race/vehicle.h"
#include "race_fixture.h"

using engine::GameObject;
using race_test::RaceFixture;

namespace {

class FinishingOrderTest : public RaceFixture {
  protected:
    // Loads `level`, starts it and waits for the countdown to end.
    LevelManager& Race(int level) {
        LevelManager& lm = Load(level);
        EXPECT_TRUE(Tap("PlayArea.LevelStarter").ok);
        StepSeconds(3.0f);
        EXPECT_EQ(LevelManager::gameState, GameState::Normal);
        EXPECT_EQ(RaceAutomation::Shift(1), "");
        return lm;
    }
    // Puts a car at `z` on its own lane, at rest.
    static void Place(GameObject* car, float z) {
        engine::Vector3 p = car->transform()->position();
        car->transform()->SetPosition({p.x, p.y, z});
        if (auto* body = car->GetComponent<engine::Rigidbody>()) body->SetVelocity({0, 0, 0});
    }
};

TEST_F(FinishingOrderTest, ARivalOverTheLineFirstWinsEvenIfOvertakenAfterIt) {
    LevelManager& lm = Race(3);
    GameObject* rival = lm.enemyList.at(0);
    Place(rival, lm.finishZPos + 0.5f);
    Step(1);
    ASSERT_EQ(lm.leaderboardList.size(), 1u);
    EXPECT_EQ(lm.leaderboardList[0], rival);
    EXPECT_TRUE(lm.enemyProgressBars.empty());  // its bar stopped racing
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);

    Place(lm.player, lm.finishZPos + 20.0f);  // well past the rival, which has stopped
    Step(1);
    EXPECT_EQ(LevelManager::gameState, GameState::Failed);
    ASSERT_EQ(lm.leaderboardList.size(), 2u);
    EXPECT_EQ(lm.leaderboardList[1], lm.player);
    EXPECT_EQ(GameManager::Level(), 3);
}

TEST_F(FinishingOrderTest, RivalsStillRacingJoinTheOrderByTheirProgress) {
    LevelManager& lm = Race(6);
    ASSERT_EQ(lm.enemyList.size(), 3u);
    GameObject* a = lm.enemyList[0];
    GameObject* b = lm.enemyList[1];
    GameObject* c = lm.enemyList[2];
    Place(a, 100.0f);
    Place(b, 300.0f);
    Place(c, 200.0f);
    Step(1);  // the bars measure where the rivals are now
    Place(lm.player, lm.finishZPos + 0.5f);
    Step(1);
    EXPECT_EQ(LevelManager::gameState, GameState::Victory);
    EXPECT_EQ(lm.leaderboardList, (std::vector<GameObject*>{lm.player, b, c, a}));
    EXPECT_TRUE(lm.enemyProgressBars.empty());
}

TEST_F(FinishingOrderTest, EqualProgressKeepsTheFirstBar) {
    LevelManager& lm = Race(6);
    ProgressBarHandle* first = lm.enemyProgressBars.at(0);
    ProgressBarHandle* second = lm.enemyProgressBars.at(1);
    ProgressBarHandle* third = lm.enemyProgressBars.at(2);
    LevelManager::gameState = GameState::Pause;  // the bars keep the values set here
    first->value = 0.4f;
    second->value = 0.7f;
    third->value = 0.7f;
    lm.EnemyFinalAranger();
    ASSERT_EQ(lm.leaderboardList.size(), 3u);
    EXPECT_EQ(lm.leaderboardList[0], second->carTransform->gameObject());
    EXPECT_EQ(lm.leaderboardList[1], third->carTransform->gameObject());
    EXPECT_EQ(lm.leaderboardList[2], first->carTransform->gameObject());
}

}  // namespace
