/*
 * Decides once, on the first frame, whether a trap is shown, then lets its animation switch the
 * trigger on and off by name.
 */
#include "controls/hazards/new_trap_controller.h"

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "race/car_context.h"
#include "race/level_manager.h"

void NewTrapController::Awake() {
    if (!trapCollider) trapCollider = GetComponent<engine::BoxCollider>();
}

bool NewTrapController::ShownOn(bool bossLevel, bool updatedTrapsActive,
                                bool updatedBossTrapsActive) {
    return bossLevel ? updatedBossTrapsActive : updatedTrapsActive;
}

void NewTrapController::Start() {
    layerMask = ~layerMask;
    const RemoteConfigManager& remote = CarRemote();
    // The level controller's flag when there is one; it follows the same fixed rule.
    const bool boss =
        LevelManager::instance ? LevelManager::instance->bossLevel : GameManager::Level() % 5 == 0;
    if (!ShownOn(boss, remote.updatedTrapsActive, remote.updatedBossTrapsActive))
        gameObject()->SetActive(false);
}

// This is a toggle, so the calls must come in strict turn; a skipped or doubled one swaps armed
// and safe from then on. The first call arms the trap.
void NewTrapController::PlayerDamageBoolController() {
    damagePlayer = !damagePlayer;
    if (trapCollider) trapCollider->SetEnabled(damagePlayer);
}

const engine::MethodTable* NewTrapController::Methods() const {
    // The string is the name callers look up, so it has to stay in step with the animation's call.
    static const engine::MethodTable t = engine::MethodTable::Of<NewTrapController>(
        {{"PlayerDamageBoolController", &NewTrapController::PlayerDamageBoolController}});
    return &t;
}
