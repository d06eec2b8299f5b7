/*
 * Shows or hides the special event's buttons once at start, from the remote switches, then lets
 * the button and its label follow the readiness of a rewarded ad every frame.
 */
#include "garage/car33_button.h"

#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "garage/shop_item.h"
#include "garage/shop_rules.h"
#include "outcome/outcome_calls.h"
#include "race/play_area.h"
#include "services/ad_manager.h"

SpecialCar* SpecialCar::instance = nullptr;

void SpecialCar::Awake() {
    instance = this;
}

void SpecialCar::OnDestroy() {
    // A newer component may already have taken the pointer in its Awake, and must keep it.
    if (instance == this) instance = nullptr;
}

void SpecialCar::Start() {
    const RemoteConfigManager& rc = outcome::Remote();
    // With this switch on the group stays as the scene set it, and watching_ stays false, so
    // Update does nothing.
    if (rc.enviromentactvation) return;
    if (rc.specialEventOn) {
        if (group) group->SetActive(true);
        watching_ = true;
    } else {
        if (group) group->SetActive(false);
        if (secondElement) secondElement->SetActive(false);
    }
}

void SpecialCar::Update() {
    if (!watching_ || !group || !group->activeInHierarchy()) return;
    const bool ready = AdManager::RewardedReadyNow();
    if (SpecialButton) SpecialButton->interactable = ready;
    if (SpecialText) SpecialText->gameObject()->SetActive(ready);
}

void SpecialCar::OpenShop() {
    // The tile can only be selected on an open shop: open it from the start screen first.
    if (PlayArea::instance) PlayArea::instance->ShopButtonHandleEvent();
    ShopItem::SelectCarTile(shop_rules::kSpecialCar);
}
