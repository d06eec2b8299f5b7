#include "controls/wheels/wheel_trsanform_panel.h"

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "race/car_context.h"
#include "race/level_manager.h"
#include "race/play_area.h"
#include "race/player.h"
#include "race/vehicle.h"

wheelTrsanformPanel* wheelTrsanformPanel::instance = nullptr;

void wheelTrsanformPanel::Awake() {
    instance = this;
    const int level = GameManager::Level();
    level1 = level == 1;
    level2 = level == 2;
    // The gas of the last race is not carried into this one's start screen.
    gas = false;
    Vehicle::wheelTransformGasHeld = false;
}

void wheelTrsanformPanel::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
}

void wheelTrsanformPanel::Activator(bool status) {
    engine::GameObject* variant = variants[level1 ? 0 : (level2 ? 1 : 2)];
    if (variant) variant->SetActive(status);
}

void wheelTrsanformPanel::FixedUpdate() {
    if (!CarRemote().wheelTransformSystem) return;
    engine::GameObject* startScreen =
        PlayPanel ? PlayPanel : (PlayArea::instance ? PlayArea::instance->startScreen : nullptr);
    if (startScreen && startScreen->activeSelf()) return;
    Vehicle* vehicle = Player::instance ? Player::instance->vehicle : nullptr;
    if (vehicle && vehicle->currentGear == 0 && LevelManager::gameState == GameState::Normal)
        vehicle->currentGear = 1;
    // Never released: the drive model shifts by itself and the terrain does the braking.
    gas = true;
    Vehicle::wheelTransformGasHeld = gas;
}
