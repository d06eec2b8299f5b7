// How the level controller tunes the rivals from the rival data and the
// remote table, tunes the player's car by its class, stops the rivals, and
// how the catch-up rule swaps the first rival's tuning.
#include <algorithm>

#include "content/content_indexing.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "race/vehicle.h"
#include "race_fixture.h"

namespace race_test {
namespace {

// Short ways to the vehicles of a loaded level. Rival uses at(), so a rival that isn't there
// throws and fails the test instead of reading past the list.
class RivalTuningTest : public RaceFixture {
  protected:
    static Vehicle* Rival(const LevelManager& lm, size_t i = 0) {
        return lm.enemyList.at(i)->GetComponent<Vehicle>();
    }
    static Vehicle* PlayerVehicle(const LevelManager& lm) {
        return lm.player->GetComponent<Vehicle>();
    }
    // True when every gear slot holds v. The tolerance absorbs float rounding, as in 0.9f * 1.3f.
    static bool AllEqual(const std::array<float, kGearSlots>& a, float v) {
        return std::all_of(a.begin(), a.end(), [v](float x) { return std::fabs(x - v) < 1e-5f; });
    }
};

TEST_F(RivalTuningTest, LevelThreeWithTheDefaults) {
    LevelManager& lm = Load(3);
    ASSERT_EQ(lm.enemyList.size(), 1u);
    const content::EnemyAssetCreate& data = *lm.enemyData;
    EXPECT_FLOAT_EQ(lm.GetEnemyDataCoefficient(), 2.0f);
    EXPECT_EQ(lm.levelIndex, 3);
    Vehicle* r = Rival(lm);
    // Row 3 times the coefficient 2, plus 0.0125 for each level: 3 * 0.0125 = 0.0375. Gear speed
    // and gear delay follow the data even with the hard preset on.
    EXPECT_NEAR(r->_vehicleTorque.speedOfGear, 2.0f * data.speedOfGear[3] + 0.0375f, 1e-5f);
    EXPECT_FLOAT_EQ(r->gearDelayTime, data.gearDelayTime[3]);
    // The hard preset overrides the rest whatever the data say.
    EXPECT_FLOAT_EQ(r->_vehicleTorque.engineTorque, 3.0f);
    EXPECT_EQ(r->_vehicleTorque.numberOfGears, 6);
    EXPECT_EQ(r->_vehicleTorque.maxVelocityKMh, 160);
    EXPECT_FLOAT_EQ(r->ms_Rigidbody->mass(), 2000.0f);
    EXPECT_TRUE(AllEqual(r->_vehicleTorque.manualAdjustmentOfTorques, 2.0f));
}

TEST_F(RivalTuningTest, WithoutTheHardPresetTheDataAndThePlayerCount) {
    // The remote table is changed before Load, because the tuning is checked as soon as Load
    // returns.
    Remote(R"({"hardEnemy": false})");
    LevelManager& lm = Load(3);
    const content::EnemyAssetCreate& data = *lm.enemyData;
    Vehicle* r = Rival(lm);
    EXPECT_NEAR(r->_vehicleTorque.engineTorque, 2.0f * data.engineTorque[3] + 0.06f, 1e-5f);
    EXPECT_EQ(r->_vehicleTorque.numberOfGears, data.numberOfGear[3]);
    EXPECT_EQ(r->_vehicleTorque.maxVelocityKMh, 130);
    // Nine tenths of the player's per-gear multipliers (its class's 1.3 on level 3).
    EXPECT_TRUE(AllEqual(PlayerVehicle(lm)->_vehicleTorque.manualAdjustmentOfTorques, 1.3f));
    // 0.9 * 1.3 = 1.17 in every slot. The player's own multipliers are checked first, so a failure
    // shows which of the two cars is off.
    EXPECT_TRUE(AllEqual(r->_vehicleTorque.manualAdjustmentOfTorques, 0.9f * 1.3f));
}

TEST_F(RivalTuningTest, LateLevelsShareTheLastRow) {
    struct Case {
        int level;
        float k;  // the coefficient list has 41 entries: 3 up to level 41, then 1
    } cases[] = {{33, 3.0f}, {34, 3.0f}, {45, 1.0f}, {100, 1.0f}};
    for (const Case& c : cases) {
        LevelManager& lm = Load(c.level);
        // Without this check the loop over the rivals could pass by checking nothing.
        ASSERT_FALSE(lm.enemyList.empty()) << c.level;
        EXPECT_EQ(lm.levelIndex, 33) << c.level;
        EXPECT_FLOAT_EQ(lm.GetEnemyDataCoefficient(), c.k) << c.level;
        // The row stays at 33 but the level term goes on growing: 0.4125 on level 33, 0.5625 on
        // level 45 and 1.25 on level 100. The cap of 1.6 would be reached at level 128, so none of
        // these cases meets it.
        const float expected =
            lm.enemyData->speedOfGear[33] * c.k + std::min(0.0125f * c.level, 1.6f);
        for (size_t i = 0; i < lm.enemyList.size(); ++i)
            EXPECT_NEAR(Rival(lm, i)->_vehicleTorque.speedOfGear, expected, 1e-4f) << c.level;
    }
}

// The three remote values differ from each other and from the 1.6 of the last case. A value given
// to the wrong class, or applied on level 2, would therefore show up.
TEST_F(RivalTuningTest, PlayerCarTunedByItsClass) {
    Remote(
        R"({"first_player_gearup_speed": 1.35, "mid_player_gearup_speed": 1.9, "boss_player_gearup_speed": 2.4, "ontherun_open_level_two": false})");
    struct Case {
        int car, level;
        float expected;
    } cases[] = {
        {0, 3, 1.35f},  // "PlayerFirst"
        {6, 3, 1.9f},   // "PlayerMid"
        {15, 3, 2.4f},  // "PlayerBoss"
        {6, 2, 1.6f},   // level 2 is excluded: the car keeps its own values
    };
    for (const Case& c : cases) {
        // Load builds the player's car from this choice, so it has to be made first.
        GameManager::SetSelectedCarIndex(c.car);
        LevelManager& lm = Load(c.level);
        EXPECT_TRUE(
            AllEqual(PlayerVehicle(lm)->_vehicleTorque.manualAdjustmentOfTorques, c.expected))
            << "car " << c.car << " level " << c.level << ": "
            << PlayerVehicle(lm)->_vehicleTorque.manualAdjustmentOfTorques[0];
    }
}

TEST_F(RivalTuningTest, RivalsCopyThePlayersGearSpeedOnFlaggedLevels) {
    Remote(
        R"({"hardEnemy": false, "new_customization_enemy_act": true, "ontherun_open_level_two": false})");
    GameManager::SetSpeedOfGearUpgrade(5);
    LevelManager& lm = Load(2);  // the default flag list marks level 2
    // The copying depends on this flag. Asserting it first separates a wrong flag from a wrong
    // gear speed.
    ASSERT_EQ(lm.CustomizationEnemy(), 1);
    // Each upgrade step adds 0.02 to the player's gear speed, so five steps add 0.1.
    const float expected = PlayerVehicle(lm)->SpeedOfGear + 0.02f * 5;
    EXPECT_TRUE(AllEqual(Rival(lm)->_vehicleTorque.manualAdjustmentOfTorques, expected));
}

TEST_F(RivalTuningTest, EnemyStopBrakesEveryRival) {
    LevelManager& lm = Load(6);
    ASSERT_EQ(lm.enemyList.size(), 3u);
    // No frame runs between this call and the checks, so EnemyStop has to set the brake torque on
    // the wheels itself and can't leave it to a later update.
    lm.EnemyStop();
    for (size_t i = 0; i < lm.enemyList.size(); ++i) {
        Vehicle* r = Rival(lm, i);
        EXPECT_FALSE(r->theEngineIsRunning);
        for (engine::WheelCollider* w : r->_wheels.wheels)
            EXPECT_FLOAT_EQ(w->brakeTorque(), 10000.0f);
    }
}

TEST_F(RivalTuningTest, ChasePowerByStep) {
    LevelManager& lm = Load(3);
    // The chase step counts from 1, so step 2 takes the second entry of the list, 4. It is set
    // after Load, which means EnemyPower reads it when called.
    GameManager::SetOnTheRunLevel(2);
    EXPECT_EQ(lm.EnemyPower(), 4);  // "3|4|6"
}

TEST_F(RivalTuningTest, CatchUpRuleSwapsTheFirstRivalsTuning) {
    Remote(R"({"enemyNearActive": true})");
    LevelManager& lm = Load(3);
    Step(1);
    Vehicle* r = Rival(lm);
    LevelManager::gameState = GameState::Normal;
    // Moves a car along the road only; its lane and height stay as they are.
    auto place = [](engine::GameObject* car, float z) {
        engine::Vector3 p = car->transform()->position();
        p.z = z;
        car->transform()->SetPosition(p);
    };
    // The rival is 20 - 10 = 10 units behind, so the next frame gives it the stronger tuning. At
    // 19.6 the gap is 0.4, under the half unit, and one more frame gives it the weaker one. Both
    // replace the engine torque of 3 that the hard preset sets on this level.
    place(lm.player, 20.0f);
    place(lm.enemyList[0], 10.0f);
    Step(1);
    EXPECT_FLOAT_EQ(r->_vehicleTorque.engineTorque, 6.0f);
    EXPECT_FLOAT_EQ(r->_vehicleTorque.speedOfGear, 2.0f);
    place(lm.enemyList[0], 19.6f);  // within half a unit counts as caught up
    Step(1);
    EXPECT_FLOAT_EQ(r->_vehicleTorque.engineTorque, 2.0f);
    EXPECT_FLOAT_EQ(r->_vehicleTorque.speedOfGear, 0.5f);
}

}  // namespace
}  // namespace race_test
