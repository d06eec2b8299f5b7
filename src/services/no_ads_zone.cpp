/*
 * Counts rewarded ads towards an ad-free period and drives the start screen's button, popup and
 * timer display. Awake registers the reward callback, Start picks what to show from the stored
 * state, and Update follows whether an ad is ready. WatchRewarded only requests the ad; the count
 * moves when the callback reaches RewardAdTrigger, which starts the period once the target is met.
 * The count lives in the profile store and the limits come from the remote config.
 */
#include "services/no_ads_zone.h"

#include <string>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/store/profile_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "publisher/orvex.h"
#include "services/ad_manager.h"
#include "services/purchase_grants.h"
#include "services/time_debug.h"

namespace {

// Progress is saved under this key, so changing it would start players again from zero.
constexpr const char* kAdCountKey = "AD_";

const RemoteConfigManager* Remote() {
    return RemoteConfigManager::instance;
}

// Without a remote config the zone is off. The fallbacks of 1 minute and 6 ads below serve the
// paths that do not ask this first.
bool Active() {
    return Remote() && Remote()->noAdsactive;
}

int CooldownMinutes() {
    return Remote() ? Remote()->cooldownTime : 1;
}

int AdsNeeded() {
    return Remote() ? Remote()->noAdsRewardedCount : 6;
}

void SetText(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

using engine::Show;

}  // namespace

NoAdsZone* NoAdsZone::Instance = nullptr;

int NoAdsZone::GetAdCount() {
    return engine::Store::GetInt(kAdCountKey, 0);
}

void NoAdsZone::IncrementAdCount() {
    engine::Store::SetInt(kAdCountKey, GetAdCount() + 1);
}

void NoAdsZone::Awake() {
    Instance = this;
    // The callback goes through Instance rather than capturing this, so it does nothing once the
    // zone is gone.
    AdManager::SetRewardOperation(AdManager::RewardedAdsType::AD_FREE, [] {
        if (Instance) Instance->RewardAdTrigger();
    });
}

void NoAdsZone::OnDestroy() {
    // If a newer zone has already taken over in its Awake, its registration is left alone.
    if (Instance != this) return;
    Instance = nullptr;
    AdManager::ClearRewardOperation(AdManager::RewardedAdsType::AD_FREE);
}

void NoAdsZone::Start() {
    if (!Active()) return;
    // Bought no ads: there is nothing to earn, and no zone counts down unless one was earned.
    const bool zoneEarned =
        TimeDebug::Instance && engine::Store::HasKey(TimeDebug::Instance->DateTimeKey());
    // Tested before the flag, whose branch would show a timer. A buyer with a stored zone end
    // falls through, so an earned countdown can still be shown.
    if (PurchaseGrants::NoAdsBought() && !zoneEarned) {
        Show(AdFreeZone, false);
        Show(Timer, false);
        return;
    }
    if (GameManager::NoAdsPurchased() == 1) {
        // A zone is running: its countdown resumes from the stored end.
        Show(Timer, true);
        Show(AdFreeZone, false);
        if (TimeDebug::Instance) TimeDebug::Instance->CheckLimitedBundleListUpdates();
        return;
    }
    Show(AdFreeZone, true);
    SetText(ButtonMıns, std::to_string(CooldownMinutes()));
}

void NoAdsZone::Update() {
    if (!Active() || !AdFreeZone || !AdFreeZone->activeSelf()) return;
    const bool ready = AdManager::RewardedReadyNow();
    if (AdFreeZoneButton) AdFreeZoneButton->interactable = ready;
    Show(Time, ready);
    Show(Mins, ready);
    // Written only when an ad becomes ready: over frames not ready, ready, ready the label is set
    // once.
    if (ready && !adWasReady_) SetText(ButtonMıns, std::to_string(CooldownMinutes()));
    adWasReady_ = ready;
}

void NoAdsZone::TapAdFreeZoneButton() {
    // Ads may have been counted since the last look, so the numbers are refreshed before the popup
    // appears.
    RefreshCount();
    SetText(PopupsText, "AD FREE ZONE FOR " + std::to_string(CooldownMinutes()) + " MINS");
    // The close button comes a moment later, so the popup is read first.
    Show(NoThanks, false);
    StartCoroutine(ShowNoThanksAfter(1.0f));
    Show(Popups, true);
    Show(BG, true);
    Show(AlLmdoes, false);
    Orvex::Event("adfree_button_tapped", GameManager::Level());
}

engine::Routine NoAdsZone::ShowNoThanksAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // The popup may have been closed during the wait, and the button must not appear without it.
    if (Popups && Popups->activeSelf()) Show(NoThanks, true);
}

void NoAdsZone::WatchRewarded() {
    if (!AdManager::Instance) {
        engine::Log::Error("ADFREE", "no AdManager in the scene: no ad can be shown");
        return;
    }
    AdManager::Instance->ShowRewarded(AdManager::RewardedAdsType::AD_FREE);
}

void NoAdsZone::RewardAdTrigger() {
    // Read once, so both events below report the same level.
    const int level = GameManager::Level();
    // 1.
    IncrementAdCount();
    // 2. The target reached: the zone starts.
    if (GetAdCount() >= AdsNeeded()) {
        Show(AdFreeZone, false);
        Show(Timer, true);
        CloseAdFreeZone();
        if (TimeDebug::Instance)
            TimeDebug::Instance->CheckLimitedBundleListUpdates();
        else
            engine::Log::Error("ADFREE", "no TimeDebug in the scene: the zone has no countdown");
        GameManager::SetNoAdsPurchased(1);
        Orvex::Event("adfree_unlocked", level);
    }
    // 3.
    RefreshCount();
    Orvex::Event("rw_adfree_completed", level);
}

void NoAdsZone::CloseAdFreeZone() {
    // Stops the pending close-button delay. Otherwise, closing at 0.4 s and reopening at 0.6 s
    // would let the old wait show the button at 1.0 s, only 0.4 s into the new popup.
    StopAllCoroutines();
    Show(Popups, false);
    Show(BG, false);
    Show(NoThanks, false);
    Show(AlLmdoes, true);
}

void NoAdsZone::RefreshCount() {
    SetText(currenttext, std::to_string(GetAdCount()));
    SetText(totaltext, std::to_string(AdsNeeded()));
}
