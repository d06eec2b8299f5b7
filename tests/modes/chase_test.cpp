// The chase: the step table, the level-2 chase and the chase mode built in the
// real race scene, the clock, the catch, the claim after the third chase and
// the offer's rewarded ad.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/profile_store.h"
#include "engine/ui/text.h"
#include "modes/bonus/bonus_timer.h"
#include "modes/chase/on_the_run.h"
#include "modes_fixture.h"
#include "publisher/bk_advertisement_manager.h"
#include "publisher/orvex.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/race_modes.h"
#include "race/vehicle.h"

namespace {

using engine::GameObject;

class ChaseTest : public modes_test::ModesFixture {
  protected:
    void SetUp() override {
        ModesFixture::SetUp();
        // The settings go in after the base set-up and before any test loads a level. A test that
        // needs others has to send them before its own Load.
        Remote(R"({"rate_us_on":false,"santaEventActive":false})");
    }

    // A null car gives a null vehicle, so a missing car can be passed straight in.
    static Vehicle* VehicleOf(GameObject* car) {
        return car ? car->GetComponent<Vehicle>() : nullptr;
    }

    // The chase car rams the fleeing car (the contact the physics would report).
    static void Ram(LevelManager& lm) {
        // Only the other party's collider is filled in, and the handler is called directly. The
        // catch is thus tested without steering two cars into each other, and it takes effect
        // before the next frame.
        engine::Collision hit;
        hit.collider = lm.player->GetComponent<engine::Collider>();
        lm.fleeingCar->GetComponent<CollisionPlayer>()->OnCollisionEnter(hit);
    }

    // Returns once the countdown has handed over to the race, so clock times in the tests count
    // from there. The 600 steps are a limit that turns a start that never comes into a failure
    // instead of a hang. A failed assertion here leaves only this helper; the calling test carries
    // on.
    void StartRace() {
        ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
        for (int i = 0; i < 600 && LevelManager::gameState != GameState::Normal; ++i) Step(1);
        ASSERT_EQ(LevelManager::gameState, GameState::Normal);
    }

    // Each match adds one, so a test can tell a single report from a doubled one. The level
    // compared is the one in the record, which for a chase is the chase step and not the road
    // level.
    int Count(const std::vector<OutboxRecord>& records, const std::string& kind, int level) {
        int n = 0;
        for (const OutboxRecord& r : records) n += r.kind == kind && r.level == level;
        return n;
    }
};

TEST_F(ChaseTest, EachStepHasItsClockSlowDownCarLeadAndPower) {
    // The step table can be read from a default configuration with no level loaded, so these rows
    // pin the built-in values.
    const RemoteConfigManager remote;
    struct Case {
        bool mode;
        int level, chase, countdown, slowDownAt, car;
        float ahead;
        int power;
    } cases[] = {
        {false, 2, 1, 30, 19, 0, 30.0f, 3},  // the level-2 chase
        {true, 9, 1, 30, 19, 0, 30.0f, 3},
        {true, 9, 2, 27, 18, 1, 40.0f, 4},
        {true, 9, 3, 25, 10, 2, 50.0f, 6},
        {true, 2, 2, 27, 18, 1, 40.0f, 4},  // level 2 in the chase mode is a chase step
    };
    for (const Case& c : cases) {
        // The mode is a static flag and not an argument, so it has to be set before each lookup.
        // Level 2 shows why it matters: with the flag off it gives the level-2 chase, with it on
        // the row for the chase number.
        RaceModes::OnTheRunActive = c.mode;
        const LevelManager::ChaseStep s = LevelManager::ChaseStepFor(remote, c.level, c.chase);
        EXPECT_EQ(s.countdown, c.countdown) << c.level << "/" << c.chase;
        EXPECT_EQ(s.slowDownAt, c.slowDownAt) << c.level << "/" << c.chase;
        EXPECT_EQ(s.enemyIndex, c.car) << c.level << "/" << c.chase;
        EXPECT_EQ(s.ahead, c.ahead) << c.level << "/" << c.chase;
        EXPECT_EQ(s.power, c.power) << c.level << "/" << c.chase;
    }
}

TEST_F(ChaseTest, AFreshProfilesLevelTwoIsAChaseInTheChaseCar) {
    // Car 3 is selected so that the lent car, number 34, differs from it; otherwise the last check
    // could not tell lending from selecting.
    GameManager::SetSelectedCarIndex(3);
    LevelManager& lm = Load(2);
    // The level-2 chase has a flag of its own, and the chase mode's flag stays off during it.
    ASSERT_TRUE(LevelManager::LevelTwoOnTheRunOn);
    EXPECT_FALSE(RaceModes::OnTheRunActive);
    EXPECT_EQ(Lanes(lm).size(), 1u);
    EXPECT_EQ(lm.roadPieceIndex, 1);
    // Index 34 is also the car that the claim after the third chase hands over.
    EXPECT_EQ(lm.player->name, lm.levelObject->playerPrefabs[34].name);
    EXPECT_TRUE(lm.player->CompareTag("PlayerBoss"));
    ASSERT_EQ(lm.enemyList.size(), 1u);
    ASSERT_NE(lm.fleeingCar, nullptr);
    EXPECT_NE(lm.fleeingCar->GetComponent<CollisionPlayer>(), nullptr);
    const float stored = lm.levelObject->onTheRunEnemyPrefabs[0].position.z;
    // The lead is added to the position stored in the prefab and does not replace it: a stored z
    // of 5 would put the car at 35.
    EXPECT_NEAR(lm.fleeingCar->transform()->position().z, stored + 30.0f, 1e-3f);
    EXPECT_EQ(VehicleOf(lm.fleeingCar)->_vehicleTorque.engineTorque, 3.0f);
    EXPECT_EQ(GameManager::SelectedCarIndex(), 3)
        << "the chase lends the car, it does not select it";
}

// Chase step 2: 27 s on the clock, the fleeing car 40 ahead with power 4 and weakened from 18 s
// left.
TEST_F(ChaseTest, StepTwoClockWeakensTheFleeingCarAndLosesAtZero) {
    // The chase step and the mode are read while the level is built, so both are set before Load.
    GameManager::SetOnTheRunLevel(2);
    RaceModes::OnTheRunActive = true;
    LevelManager& lm = Load(7);
    const float stored = lm.levelObject->onTheRunEnemyPrefabs[1].position.z;
    EXPECT_NEAR(lm.fleeingCar->transform()->position().z, stored + 40.0f, 1e-3f);
    Vehicle* fleeing = VehicleOf(lm.fleeingCar);
    EXPECT_EQ(fleeing->_vehicleTorque.engineTorque, 4.0f);
    StartRace();
    Player::instance->engineBombTime = 1e9f;  // a car left in neutral would blow its engine first
    BonusTimer* clock = BonusTimer::instance;
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->timerText->text, "00:27");
    // The clock moves in whole seconds. The extra half second puts the check between two ticks:
    // after 8.5 s eight have passed, and 27 − 8 = 19.
    StepSeconds(8.5f);  // 19 s left
    EXPECT_EQ(clock->_currentTime, 19.0f);
    EXPECT_EQ(fleeing->_vehicleTorque.engineTorque, 4.0f);
    StepSeconds(1.0f);  // 18 s left
    EXPECT_EQ(clock->_currentTime, 18.0f);
    // At 18 the power drops from 4 to 1 in one go; a second earlier it was still at its full
    // value.
    EXPECT_EQ(fleeing->_vehicleTorque.engineTorque, 1.0f);
    EXPECT_EQ(fleeing->_vehicleTorque.speedOfGear, 0.5f);
    EXPECT_EQ(fleeing->gearDelayTime, 1.0f);
    // The chase car is held where it is, so it never reaches the fleeing car:
    // the clock runs out.
    Player::instance->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // Earlier reports are thrown away so that the count below covers the loss alone.
    Orvex::DrainRecorded();
    // From 18 left, 18.5 s goes half a second past zero: 8.5 + 1 + 18.5 = 28 s of race against a
    // 27 s clock.
    StepSeconds(18.5f);
    EXPECT_EQ(LevelManager::gameState, GameState::Failed);
    // A lost chase keeps its step, so the player meets step 2 again. The failure is reported under
    // that step, not under level 7.
    EXPECT_EQ(GameManager::OnTheRunLevel(), 2);
    EXPECT_EQ(Count(Orvex::DrainRecorded(), "levelFailed", 2), 1);
}

TEST_F(ChaseTest, TheCatchWinsOnceASecondCollisionDoesNothing) {
    GameManager::SetOnTheRunLevel(1);
    RaceModes::OnTheRunActive = true;
    LevelManager& lm = Load(5);
    StartRace();
    // A wall or any car but the chase car is no catch.
    engine::Collision wall;
    // The first collider found under the road stands in for anything that is not the chase car.
    wall.collider = lm.roadHolder->GetComponentInChildren<engine::Collider>();
    lm.fleeingCar->GetComponent<CollisionPlayer>()->OnCollisionEnter(wall);
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);

    Orvex::DrainRecorded();
    Ram(lm);
    // The second hit comes with no frame in between, when the race is already won. Without a guard
    // the step would go from 1 to 3 and the win would be reported twice.
    Ram(lm);
    EXPECT_EQ(LevelManager::gameState, GameState::Victory);
    EXPECT_EQ(GameManager::OnTheRunLevel(), 2);
    EXPECT_EQ(lm.fleeingCar->GetComponent<CollisionPlayer>()->degmesayısı, 1);
    const auto records = Orvex::DrainRecorded();
    EXPECT_EQ(Count(records, "levelCompleted", 1), 1);
    // Longer than the claim panel takes to open after a third catch, so its absence shows that the
    // first catch does not open it at all.
    StepSeconds(1.2f);
    EXPECT_FALSE(OnTheRun::instance->claimPanel->activeSelf());
}

TEST_F(ChaseTest, TheThirdCatchOpensTheClaimPanelWhichHandsOverTheChaseCar) {
    GameManager::SetOnTheRunLevel(3);
    RaceModes::OnTheRunActive = true;
    LevelManager& lm = Load(6);
    StartRace();
    Ram(lm);
    // Step 4 lies beyond the last chase and marks the ladder as finished.
    EXPECT_EQ(GameManager::OnTheRunLevel(), 4);
    // The two waits bracket the panel's delay: still closed at 0.9 s, open by 1.2 s.
    StepSeconds(0.9f);
    EXPECT_FALSE(OnTheRun::instance->claimPanel->activeSelf());
    StepSeconds(0.3f);
    ASSERT_TRUE(OnTheRun::instance->claimPanel->activeInHierarchy());
    ASSERT_TRUE(Tap("OnTheRun.ClaimCar").ok);
    EXPECT_EQ(GameManager::SelectedCarIndex(), 34);
    // A stored 1 means the car has been handed over, whatever the key's name suggests. The default
    // of 0 makes a missing entry fail the check.
    EXPECT_EQ(engine::Store::GetInt("carLocked_34", 0), 1);
    EXPECT_FALSE(RaceModes::OnTheRunActive);
    Step(2);  // the reload: an ordinary level, and the finished ladder hides the entry
    EXPECT_TRUE(LevelManager::instance->fleeingCar == nullptr);
    EXPECT_FALSE(OnTheRunControl::instance->OnTheRunButton->activeSelf());
    EXPECT_FALSE(OnTheRunControl::instance->OnTheRunLockButton->activeSelf());
}

TEST_F(ChaseTest, BelowItsStartLevelTheEntryIsLockedAndALeftoverFlagCleared) {
    // The flag is switched on before the load, as if left over from elsewhere; building level 3,
    // below the chase's start at 4, has to clear it.
    RaceModes::OnTheRunActive = true;
    Load(3);
    EXPECT_FALSE(RaceModes::OnTheRunActive);
    EXPECT_TRUE(OnTheRunControl::instance->OnTheRunLockButton->activeSelf());
    EXPECT_EQ(OnTheRunControl::instance->lockText->text, "ON THE RUN LEVEL  4");
    EXPECT_FALSE(OnTheRunControl::instance->OnTheRunButton->activeSelf());
}

// The offer's ad: finished switches the mode on once; skipped and failed leave the popup and the
// mode.
TEST_F(ChaseTest, TheOffersAdGrantsTheChaseOnlyWhenFinished) {
    for (BKRewardedAdResult result :
         {BKRewardedAdResult::Skipped, BKRewardedAdResult::Failed, BKRewardedAdResult::Finished}) {
        // Clearing the mode and loading again gives each answer a fresh start, so a grant from one
        // pass cannot be mistaken for one in the next.
        RaceModes::OnTheRunActive = false;
        Load(5);
        Step(1);
        ASSERT_TRUE(Tap("OnTheRunControl.TabOnTheRun").ok);
        ASSERT_TRUE(OnTheRun::instance->popup->activeSelf());
        EXPECT_FALSE(OnTheRun::instance->NoThanks->activeSelf()) << "decline held back for 1 s";
        StepSeconds(1.1f);
        EXPECT_TRUE(OnTheRun::instance->NoThanks->activeSelf());
        // Drained after the popup has opened, so only what the ad brings about is counted.
        Orvex::DrainRecorded();
        ASSERT_TRUE(Tap("OnTheRun.WatchRewardedOntherun").ok);
        ASSERT_EQ(client.Answer(result), "");
        Step(2);
        int active = 0;
        // Counting the reports, where a search would only find one, also catches a grant given
        // twice.
        for (const OutboxRecord& r : Orvex::DrainRecorded())
            active += r.name == "on_the_run_active";
        if (result == BKRewardedAdResult::Finished) {
            EXPECT_TRUE(RaceModes::OnTheRunActive);
            EXPECT_EQ(active, 1);
            EXPECT_NE(LevelManager::instance->fleeingCar, nullptr) << "the reload built the chase";
        } else {
            EXPECT_FALSE(RaceModes::OnTheRunActive);
            EXPECT_EQ(active, 0);
            EXPECT_TRUE(OnTheRun::instance->popup->activeSelf());
        }
    }
}

}  // namespace
