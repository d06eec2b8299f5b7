/*
 * Gives the panel's code a fixed table of per-kind constants and null-tolerant access to objects
 * that may not exist in the current scene. Lookups read the singletons anew on each call, and the
 * setters skip a null target.
 */
#include "garage/upgrade_panel_parts.h"

#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "race/player.h"

namespace upgrade_panel_parts {

namespace {

using Ad = AdManager::RewardedAdsType;

// By UpgradeKind index.
constexpr KindInfo kKinds[kUpgradeKindCount] = {
    {"engine", "engine_Cost", "user_engineUpgrade", Ad::UPGRADE_ENGINE, true},
    {"transmission", "transmission_Cost", "user_transmissionUpgrade", Ad::UPGRADE_TRANMISSION,
     true},
    {"cooler", "cooler_Cost", "user_coolerUpgrade", Ad::UPGRADE_COOLER, true},
    {"brake", "brake_Cost", "user_brakeUpgrade", Ad::UPGRADE_BRAKE, false},
    {"acceleration", "acceleration_Cost", "user_accelerationUpgrade", Ad::UPGRADE_ACCELERATION,
     false},
    {"speed of gear", "speedOfGear_Cost", "user_speedOfGearUpgrade", Ad::UPGRADE_SPEEDOFGEAR, true},
    {"nitro", "Nitro_Cost", "user_nitroUpgrade", Ad::UPGRADE_NITRO, true},
};

}  // namespace

// Unchecked index: the rows of kKinds must stay in UpgradeKind order.
const KindInfo& Info(UpgradeKind kind) {
    return kKinds[static_cast<int>(kind)];
}

// The instance is tested on every call, so a manager that appears later replaces the defaults.
// Call again rather than keep the reference.
const RemoteConfigManager& Remote() {
    if (RemoteConfigManager::instance) return *RemoteConfigManager::instance;
    // Never destroyed: it outlives every world that might read it.
    static const RemoteConfigManager* defaults = new RemoteConfigManager();
    return *defaults;
}

// Null without a player, and also while the player has no vehicle set.
Vehicle* PlayerVehicle() {
    return Player::instance ? Player::instance->vehicle : nullptr;
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void SetInteractable(engine::Selectable* control, bool interactable) {
    if (control) control->interactable = interactable;
}

}  // namespace upgrade_panel_parts
