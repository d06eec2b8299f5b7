/*
 * Runs the special car's popup from opening to reward. Awake registers what the GET_SPECIAL_CAR
 * reward does, the claim handler asks for the ad, and NewCarTrigger then hands over the car and
 * swaps the offer's button for the one shown afterwards. Start brings back that later state when
 * the car is already owned.
 */
#include "garage/car33_offer.h"

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "outcome/outcome_calls.h"
#include "publisher/orvex.h"
#include "race/level_manager.h"
#include "services/ad_manager.h"

SpecialNewCar* SpecialNewCar::instance = nullptr;

namespace {

using Ads = AdManager::RewardedAdsType;

using engine::Show;

}  // namespace

void SpecialNewCar::Awake() {
    instance = this;
    // The callback looks up `instance` when it runs and captures nothing, so a reward that comes
    // after this component is gone does nothing.
    AdManager::SetRewardOperation(Ads::GET_SPECIAL_CAR, [] {
        if (instance) instance->NewCarTrigger();
    });
}

void SpecialNewCar::OnDestroy() {
    // A component that has been replaced must not clear its successor's pointer or reward
    // callback.
    if (instance != this) return;
    instance = nullptr;
    AdManager::ClearRewardOperation(Ads::GET_SPECIAL_CAR);
}

void SpecialNewCar::Start() {
    if (!GameManager::IsCarOwned(kSpecialCar)) return;
    const RemoteConfigManager& rc = outcome::Remote();
    Show(SpecialButton, false);
    if (rc.specialEventOn && !rc.enviromentactvation) Show(AfterSpecial, true);
    if (rc.keeptospecialCar) ShowShopTiles();
}

void SpecialNewCar::ShowShopTiles() {
    Show(ItemOnShop, true);
    Show(ItemOnOldShop, true);
}

void SpecialNewCar::SpecialCarActivator() {
    Show(Wrapper, true);
    // Hidden again at each opening, since an earlier one left it visible; the coroutine shows it a
    // second later.
    Show(NoThanks, false);
    StartCoroutine(ShowNoThanksAfter(1.0f));
    Orvex::Event("halloween_button_tapped", GameManager::Level());
}

engine::Routine SpecialNewCar::ShowNoThanksAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    Show(NoThanks, true);
}

void SpecialNewCar::NewCarClaimHandleEvent() {
    outcome::AskRewarded(Ads::GET_SPECIAL_CAR);
}

bool SpecialNewCar::NewCarClaimControl() const {
    return AdManager::RewardedReadyNow();
}

void SpecialNewCar::NewCarTrigger() {
    // If car 33 is already owned, car 0 is selected and marked as owned instead.
    const int car = GameManager::IsCarOwned(kSpecialCar) ? 0 : kSpecialCar;
    GameManager::SetSelectedCarIndex(car);
    GameManager::SetCarOwned(car);
    if (LevelManager::instance) LevelManager::instance->PlayerSpawner();
    ShowShopTiles();
    Show(Wrapper, false);
    Show(AfterSpecial, true);
    Show(SpecialButton, false);
    if (confetti) confetti->Play();
    Orvex::Event("special_car", GameManager::Level());
}

void SpecialNewCar::Nothanks() {
    Show(Wrapper, false);
}
