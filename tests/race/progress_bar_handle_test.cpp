#include "race/progress_bar_handle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "race/player.h"
#include "race/progress_panel.h"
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

// The progress display on a three-rival level: a row per car, the player's
// first, each naming its car in that car's own colour (name, bar and dot
// alike), with the metres it has left; a rival over the line reads FINISH.
TEST_F(FinishingOrderTest, EachRowNamesItsCarInItsColourWithTheMetresLeft) {
    LevelManager& lm = Race(6);
    StepSeconds(2.0f);
    ProgressPanel* panel = ProgressPanel::instance;
    ASSERT_NE(panel, nullptr);
    std::vector<ProgressBarHandle*> rows;
    for (engine::Transform* child : panel->transform()->children())
        if (auto* bar = child->gameObject()->GetComponent<ProgressBarHandle>()) rows.push_back(bar);
    ASSERT_EQ(rows.size(), 1 + lm.enemyList.size());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FALSE(rows[0]->isEnemy);
    EXPECT_EQ(rows[0]->nameText->text, ProgressBarHandle::kPlayerName);
    EXPECT_EQ(rows[0]->color, ProgressBarHandle::PlayerColor());
    std::set<std::string> colours;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ProgressBarHandle& row = *rows[i];
        SCOPED_TRACE(row.nameText->text);
        ASSERT_TRUE(row.gameObject()->activeInHierarchy());
        if (i > 0) EXPECT_EQ(row.nameText->text, lm.enemyList[i - 1]->name);
        auto* fill = row.mySlider->fillRect()->gameObject()->GetComponent<engine::Image>();
        EXPECT_EQ(row.nameText->color, row.color);
        EXPECT_EQ(row.distanceText->color, row.color);
        EXPECT_EQ(row.marker->color, row.color);
        EXPECT_EQ(fill->color, row.color);
        const engine::Color c = row.color;
        EXPECT_GE(0.3f * c.r + 0.59f * c.g + 0.11f * c.b, ProgressBarHandle::kMinLuma - 0.01f);
        colours.insert(std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b));
        // The metres left, rounded up, from where the bar measured its car this frame.
        EXPECT_NEAR(row.currentZPos, row.carTransform->position().z, 0.5f);
        EXPECT_GT(row.currentZPos, 5.0f);  // the cars are on their way
        const float left = lm.finishZPos - row.currentZPos;
        EXPECT_EQ(row.distanceText->text, std::to_string(static_cast<int>(std::ceil(left))) + " m");
        EXPECT_NEAR(row.mySlider->value(), row.currentZPos / lm.finishZPos, 1e-5f);
    }
    EXPECT_EQ(colours.size(), rows.size()) << "two cars share a colour";

    Place(lm.enemyList.at(1), lm.finishZPos + 0.5f);
    Step(1);
    EXPECT_EQ(rows[2]->distanceText->text, ProgressBarHandle::kFinishedText);
}

TEST(ProgressTextTest, DistancesAndLegibleColours) {
    struct Case {
        float left;
        bool finished;
        const char* want;
    } cases[] = {{412.5f, false, "413 m"},
                 {0.2f, false, "1 m"},
                 {0.0f, false, "0 m"},
                 {-3.0f, false, "0 m"},
                 {10.0f, true, "FINISH"}};
    for (const Case& c : cases)
        EXPECT_EQ(ProgressBarHandle::DistanceText(c.left, c.finished), c.want) << c.left;
    // A draw that comes out dark keeps its hue and becomes readable on the dark track.
    for (engine::Color dark : {engine::Color{0.05f, 0.05f, 0.4f}, engine::Color{0.2f, 0.0f, 0.3f},
                               engine::Color{0.02f, 0.02f, 0.02f}}) {
        const engine::Color c = ProgressBarHandle::Legible(dark);
        EXPECT_GE(0.3f * c.r + 0.59f * c.g + 0.11f * c.b, ProgressBarHandle::kMinLuma - 0.01f);
        float h0, s0, v0, h1, s1, v1;
        engine::Color::RGBToHSV(dark, h0, s0, v0);
        engine::Color::RGBToHSV(c, h1, s1, v1);
        if (s0 > 0.1f) EXPECT_NEAR(h1, h0, 0.02f);
    }
}

}  // namespace
