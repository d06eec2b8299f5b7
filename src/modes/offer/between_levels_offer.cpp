/*
 * Made hides the decline button and schedules its return, while opening is a separate step: Open
 * shows the popup at once, and OpenWhenAdReady raises a flag that Update polls until a rewarded ad
 * is ready.
 */
#include "modes/offer/between_levels_offer.h"

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "publisher/orvex.h"
#include "services/ad_manager.h"

namespace {

using engine::Show;

}  // namespace

void BetweenLevelsOffer::Made(const char* poppedEvent) {
    Show(Nothank, false);
    StartCoroutine(ShowNothankAfter(kDeclineDelaySeconds));
    Orvex::Event(poppedEvent, GameManager::Level());
}

void BetweenLevelsOffer::Open() {
    // Lowering the flag here keeps Update from opening the popup again next frame.
    waitingForAd_ = false;
    Show(popup, true);
}

void BetweenLevelsOffer::OpenWhenAdReady() {
    waitingForAd_ = true;
}

void BetweenLevelsOffer::Close() {
    waitingForAd_ = false;
    Show(popup, false);
}

void BetweenLevelsOffer::Update() {
    if (waitingForAd_ && AdManager::RewardedReadyNow()) Open();
}

engine::Routine BetweenLevelsOffer::ShowNothankAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    Show(Nothank, true);
}
