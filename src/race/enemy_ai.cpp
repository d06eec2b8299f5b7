/*
 * Rewrites the first rival's engine torque and gear speed on each frame of normal play, by whether
 * the player is ahead. Start copies the switch and the level number once, so later changes to
 * either have no effect on this car. When Update leaves early, the rival keeps the values written
 * last.
 */
#include "race/enemy_ai.h"

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "race/car_context.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/race_modes.h"
#include "race/vehicle.h"

void enemyAı::Start() {
    nearactive = CarRemote().enemyNearActive;
    level_ = GameManager::Level();
}

void enemyAı::Update() {
    if (!nearactive || RaceModes::OnTheRunActive || LevelManager::LevelTwoOnTheRunOn) return;
    if (level_ == 1 || LevelManager::gameState != GameState::Normal) return;
    // The rivals of a race are all spawned before it starts, so the first one stays the first.
    if (!enemy_) enemy_ = engine::GameObject::FindWithTag("Enemy");
    engine::GameObject* enemy = enemy_.get();
    Vehicle* rival = enemy ? enemy->GetComponent<Vehicle>() : nullptr;
    if (!rival) return;
    const engine::Transform* playerCar =
        Player::instance ? Player::instance->transform() : transform();
    const RemoteConfigManager& rc = CarRemote();
    TorqueAdjustmentClassFree& t = rival->_vehicleTorque;
    // The 0.5 margin gives near ties to the second tuning: with the rival at z 10, a player at
    // 10.4 does not count as ahead, one at 10.6 does.
    if (playerCar->position().z > enemy->transform()->position().z + 0.5f) {
        t.engineTorque = rc.enemywhilebehindTorq;
        t.speedOfGear = rc.enemywhilebehindSpeedofGear;
    } else {
        t.engineTorque = rc.enemywhileaheadTorq;
        t.speedOfGear = rc.enemywhileaheadSpeedofGear;
    }
}
