#pragma once
// A fresh profile, an in-memory outbox and the real race scene, stepped at
// 60 frames a second as the headless game runs it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/resources/resources.h"
#include "engine/store/profile_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/handler_targets.h"
#include "publisher/orvex.h"
#include "publisher/remote_config.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/race_automation.h"
#include "race/vehicle.h"
#include "scenes/race_scene.h"

namespace race_test {

class RaceFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::AppStatics::ResetAll();
        engine::Store::Install(engine::ProfileStore::OpenInMemory());
        GameManager::ResetStatics();
        // The try-this-car popup of level 4 is behind this profile: it would
        // cover the start screen of tests that are not about it.
        GameManager::SetTryThisCar(2);
        RemoteConfig::GetInstance().Reset();
        Orvex::Start(OrvexOptions{});
        Orvex::DrainRecorded();
        engine::Random::InitState(1234);
        world.AddScene("race", BuildRaceScene);
    }
    void TearDown() override {
        Orvex::Stop();
        RemoteConfig::GetInstance().Reset();
        engine::AppStatics::ResetAll();
        engine::Store::Install(nullptr);
    }

    // Remote values for the scene loads that follow.
    void Remote(const char* json) {
        ASSERT_TRUE(RemoteConfig::GetInstance().LoadDocument(json, "test"));
    }

    // Loads the race scene for `level` and runs its first frame: the level is built.
    LevelManager& Load(int level) {
        GameManager::SetLevel(level);
        world.LoadSceneNow(0);
        world.Frame(kFrame);
        EXPECT_NE(LevelManager::instance, nullptr);
        return *LevelManager::instance;
    }

    void Step(int frames) { world.Frames(frames, kFrame); }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Taps the one active control bound to `handler`.
    engine::UiResult Tap(const char* handler) {
        engine::UiLookup target = engine::HandlerTargets::Find(handler);
        if (!target) return engine::UiResult::Fail(target.error);
        return engine::EventSystem::Get().Tap(target.object);
    }

    // Shifts up whenever the needle nears the top of the gear, until the race is decided.
    void DriveToTheFinish(float timeoutSeconds) {
        for (int frame = 0; frame < static_cast<int>(timeoutSeconds * 60); ++frame) {
            if (LevelManager::gameState == GameState::Victory ||
                LevelManager::gameState == GameState::Failed)
                return;
            Player* p = Player::instance;
            ASSERT_NE(p, nullptr);
            const int gear = p->vehicle->currentGear;
            if (LevelManager::gameState == GameState::Normal && gear == 0) {
                ASSERT_EQ(RaceAutomation::Shift(1), "");
            } else if (LevelManager::gameState == GameState::Normal && gear < Player::TopGear() &&
                       p->devir > 0.92f) {
                ASSERT_EQ(RaceAutomation::Shift(gear + 1), "");
            }
            Step(1);
        }
    }

    static std::vector<engine::GameObject*> Lanes(const LevelManager& lm) {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* t : lm.roadHolder->transform()->children())
            if (t->gameObject()->CompareTag("Road")) out.push_back(t->gameObject());
        return out;
    }

    static constexpr double kFrame = 1.0 / 60.0;
    engine::World world;
};

}  // namespace race_test
