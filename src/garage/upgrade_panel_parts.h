#pragma once
// Internal to the garage library: what the upgrade panel's two source files
// share (per-kind reports, the tuning table, null-safe setters).
#include "garage/upgrade_rules.h"
#include "services/ad_manager.h"

namespace engine {
class GameObject;
class Selectable;
}  // namespace engine

class RemoteConfigManager;
class Vehicle;

namespace upgrade_panel_parts {

inline constexpr int kPopMilliseconds = 20;           // the haptic pop of a purchase
inline constexpr float kPurchaseFlashSeconds = 0.5f;  // the button waits it out

struct KindInfo {
    const char* name;    // for log lines
    const char* source;  // of the coin transaction
    const char* event;   // analytics event of a press
    AdManager::RewardedAdsType ad;
    bool claimsDragOffer;  // a press dismisses the drag-mode invitation
};

const KindInfo& Info(UpgradeKind kind);
// The scene's tuning table, or the built-in defaults without one.
const RemoteConfigManager& Remote();
// The player car's drive model, or null before the car exists.
Vehicle* PlayerVehicle();
void SetActive(engine::GameObject* object, bool active);
void SetInteractable(engine::Selectable* control, bool interactable);

}  // namespace upgrade_panel_parts
