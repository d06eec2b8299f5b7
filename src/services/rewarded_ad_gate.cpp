#include "services/rewarded_ad_gate.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "services/ad_manager.h"

bool RewardedAdGate::Open() const {
    if (asksForAd && !asksForAd()) return true;
    // Without a facade no ad can be asked for at all.
    return AdManager::RewardedReadyNow();
}

void RewardedAdGate::Awake() {
    group_ = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group_) group_ = gameObject()->AddComponent<engine::CanvasGroup>();
}

void RewardedAdGate::Refresh() {
    if (group_) group_->interactable = Open();
}
