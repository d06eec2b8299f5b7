/*
 * Decides at load whether the selector's hint is visible, then hides it on every frame in which
 * the player's car is in gear.
 */
#include "controls/wheels/wheel_transform_tutorial.h"

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "race/car_context.h"
#include "race/player.h"
#include "race/vehicle.h"

void wheeltransformtutorial::Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void wheeltransformtutorial::Awake() {
    if (GameManager::Level() == 1 || InEventScene()) {
        // With the transformation switched off nothing is touched here, so the objects keep the
        // state the scene gave them.
        if (CarRemote().wheelTransformSystem) {
            Show(hint, true);
            Show(background, true);
        }
        return;
    }
    Show(hint, false);
    Show(background, false);
}

void wheeltransformtutorial::Update() {
    const Player* player = Player::instance;
    if (!player || !player->vehicle || player->vehicle->currentGear == 0) return;
    Show(hint, false);
    Show(hint2, false);
    Show(background, false);
}
