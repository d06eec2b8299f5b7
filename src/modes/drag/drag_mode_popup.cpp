#include "modes/drag/drag_mode_popup.h"

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "modes/drag/drag_mode.h"
#include "outcome/complete_panel.h"
#include "outcome/outcome_calls.h"
#include "publisher/orvex.h"
#include "race/level_manager.h"
#include "race/race_modes.h"
#include "services/ad_manager.h"

DragModePopup* DragModePopup::instance = nullptr;

namespace {

using Ads = AdManager::RewardedAdsType;

}  // namespace

bool DragModePopup::OfferDue(int level, int start, int frequency) {
    return OfferDueOnLevel(level, start, frequency);
}

void DragModePopup::Awake() {
    instance = this;
    AdManager::SetRewardOperation(Ads::DRAG_MODE, [] {
        if (instance) instance->DragRewardTrigger();
    });
}

void DragModePopup::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    AdManager::ClearRewardOperation(Ads::DRAG_MODE);
}

void DragModePopup::Start() {
    const RemoteConfigManager& rc = outcome::Remote();
    Close();
    // 1-2. Due by the level, and not after a drag race, nor during one, nor switched off.
    if (!OfferDue(GameManager::Level(), rc.draglevelstart, rc.dragLevelFrequency)) return;
    if (RaceModes::DragActivation || !CompletePanel::dragPlayed || !rc.dragbetweenLevelActivation)
        return;
    // Nor over a bonus level: one race cannot be both. Nor once the ten drag
    // levels are won: the start screen would switch the race it sold straight off.
    if (RaceModes::BonusActivation || GameManager::DragLevel() > DragMode::kDragLevels) return;
    // 3. A scene reloaded in the middle of a race offers nothing.
    if (LevelManager::gameState == GameState::Normal) return;
    if (rc.dragShowfirsttime) {
        // A gift box that cannot be tapped is made tappable a frame later, the offer with it.
        if (giftBoxButton && !giftBoxButton->interactable) {
            waitingForGiftBox_ = true;
            StartCoroutine(OpenAfterGiftBox());
        } else {
            Open();
        }
    } else {
        OpenWhenAdReady();
    }
    Made("drag_popped");
}

engine::Routine DragModePopup::OpenAfterGiftBox() {
    co_await engine::NextFrame{};
    if (!waitingForGiftBox_) co_return;
    waitingForGiftBox_ = false;
    if (giftBoxButton) giftBoxButton->interactable = true;
    Open();
}

void DragModePopup::Drag() {
    outcome::AskRewarded(Ads::DRAG_MODE);
    Orvex::Event("rw_new_drag_mode_tapped", GameManager::Level());
}

void DragModePopup::DragRewardTrigger() {
    RaceModes::DragActivation = true;
    outcome::ReloadCurrentScene();
    Orvex::Event("rw_new_drag_mode_completed", GameManager::Level());
}

void DragModePopup::Normal() {
    RaceModes::DragActivation = false;
    waitingForGiftBox_ = false;
    Close();
    Orvex::Event("drag_nothanks", GameManager::Level());
}
