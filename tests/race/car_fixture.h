#pragma once
// A world with a tuning table, a fresh in-memory profile and outbox, a flat
// road, and cars built from the shipped records: for tests of one car's
// drive model, player logic and rival components without the whole scene.
#include <gtest/gtest.h>

#include <memory>

#include "content/content_loader.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/store/profile_store.h"
#include "publisher/orvex.h"
#include "publisher/remote_config.h"
#include "race/car_builder.h"
#include "race/level_manager.h"
#include "race/vehicle.h"

namespace race_test {

class CarFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        content_ = new content::ContentLoad(content::LoadContent(engine::Resources::root()));
    }
    static void TearDownTestSuite() {
        delete content_;
        content_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(content_->ok()) << content_->errors.front();
        engine::AppStatics::ResetAll();
        engine::Store::Install(engine::ProfileStore::OpenInMemory());
        GameManager::ResetStatics();
        RemoteConfig::GetInstance().Reset();
        Orvex::Start(OrvexOptions{});
        Orvex::DrainRecorded();
        engine::Random::InitState(99);
        LevelManager::gameState = GameState::BeforeStart;
        remote =
            engine::GameObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    }
    void TearDown() override {
        engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
        Orvex::Stop();
        RemoteConfig::GetInstance().Reset();
        engine::AppStatics::ResetAll();
        engine::Store::Install(nullptr);
    }

    const content::LevelAssetCreate& levelData() const { return content_->content.levelData; }
    const content::EnemyAssetCreate& enemyData() const { return content_->content.enemyData; }

    // A flat road tagged "Road", its top at y = 0, from z = -100 to z = 900.
    engine::GameObject* Road() {
        engine::GameObject* road = engine::GameObject::Create("Road");
        road->tag = "Road";
        road->transform()->SetPosition({0.0f, -0.5f, 400.0f});
        road->AddComponent<engine::BoxCollider>()->SetSize({40.0f, 1.0f, 1000.0f});
        return road;
    }

    // Car `index` of the player list (or the rival list) as the given role.
    engine::GameObject* PlayerCar(int index = 0) {
        return CarBuilder::Build(levelData().playerPrefabs.at(index), CarRole::Player);
    }
    engine::GameObject* RivalCar(int index = 3, CarRole role = CarRole::Rival) {
        return CarBuilder::Build(levelData().enemyPrefabs.at(index), role);
    }

    // Without gravity and ground a car glides at a steady speed: its KMh
    // stays put while the code under test reads it.
    void Glide(engine::GameObject* car, float kmh) {
        engine::Physics::SetGravity({0.0f, 0.0f, 0.0f});
        car->transform()->SetPosition({0.0f, 50.0f, 0.0f});
        auto* body = car->GetComponent<engine::Rigidbody>();
        body->SetPosition({0.0f, 50.0f, 0.0f});
        body->SetVelocity({0.0f, 0.0f, kmh / 3.6f});
    }

    void Step(int frames) { world.Frames(frames, kFrame); }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    static constexpr double kFrame = 1.0 / 60.0;
    engine::World world;
    RemoteConfigManager* remote = nullptr;

  private:
    static content::ContentLoad* content_;
};

inline content::ContentLoad* CarFixture::content_ = nullptr;

}  // namespace race_test
