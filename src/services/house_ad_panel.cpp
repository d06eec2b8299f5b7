/*
 * Mirrors the ad client's state onto the panels and passes the player's taps back to it. The panel
 * keeps no ad state of its own: Refresh reads everything from the client, and the close buttons
 * change the client first and then refresh.
 */
#include "services/house_ad_panel.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "publisher/bk_advertisement_manager.h"

namespace {

void SetActive(engine::GameObject* object, bool active) {
    // A missing object is skipped, and one already in the wanted state is left alone, since this
    // runs every frame.
    if (object && object->activeSelf() != active) object->SetActive(active);
}

std::string Countdown(const char* what, double secondsLeft) {
    if (secondsLeft <= 0.0) return std::string(what) + " ready";
    // Rounded up, so 2.1 seconds shows 3 and the number stays at 1 until the time is up.
    return std::string(what) + " in " + std::to_string(static_cast<int>(std::ceil(secondsLeft)));
}

}  // namespace

void HouseAdPanel::Refresh() {
    const HouseAdState& state = BKAdvertisementManager::Instance().state();
    SetActive(rewardedPanel, state.showing == HouseAdKind::Rewarded);
    SetActive(interstitialPanel, state.showing == HouseAdKind::Interstitial);
    SetActive(banner, state.bannerVisible);
    if (state.showing == HouseAdKind::Rewarded && rewardedCountdown)
        rewardedCountdown->text = Countdown("Reward", state.secondsLeft);
    if (state.showing == HouseAdKind::Interstitial && interstitialCountdown)
        interstitialCountdown->text = Countdown("Close", state.secondsLeft);
}

void HouseAdPanel::CloseRewarded() {
    const std::string why = BKAdvertisementManager::Instance().Answer(BKRewardedAdResult::Skipped);
    // A non-empty answer is the client's reason, and it is only logged; the panel still follows
    // the client's state.
    if (!why.empty()) engine::Log::Warning("ADS", "rewarded panel closed: {}", why);
    Refresh();
}

void HouseAdPanel::CloseInterstitial() {
    BKAdvertisementManager::Instance().CloseInterstitial();
    Refresh();
}

void HouseAdPanel::ClickAd() {
    BKAdvertisementManager::Instance().ClickAd();
}

void HouseAdPanel::ClickBanner() {
    BKAdvertisementManager::Instance().ClickBanner();
}
