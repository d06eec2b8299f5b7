/*
 * Runs the two popups of a car trial. Start picks at most one of them from the level and the
 * profile's step, and ShowPopup dresses it. The buttons ask for a rewarded ad, and the operations
 * registered in Awake bring the reward back through `instance` to OpenCar or SetCar. The two
 * offers are linked by stored values: the drawn car under kSelectedCarKey and the step. Each
 * outcome selects its car first and respawns the player after that.
 */
#include "garage/try_this_car.h"

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/math/random.h"
#include "engine/store/profile_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "garage/car_model_view.h"
#include "outcome/outcome_calls.h"
#include "publisher/orvex.h"
#include "race/level_manager.h"
#include "race/race_modes.h"
#include "services/ad_manager.h"

TryThisCar* TryThisCar::instance = nullptr;
int TryThisCar::carint = 0;

namespace {

using Ads = AdManager::RewardedAdsType;

using engine::Show;

// The constant exists so that the registration runs during static initialisation; the callback
// puts both statics back to their starting values.
const bool registered = engine::AppStatics::Register([] {
    TryThisCar::instance = nullptr;
    TryThisCar::carint = 0;
});

}  // namespace

// The free cars are listed first, so one draw is enough and any result in range is a valid index.
// With 28 and 30 owned the list is 27, 29, 31, and a draw of 1 gives 29. An empty list returns
// before `draw` is asked for a number below 0.
int TryThisCar::DrawTrialCar(const std::function<bool(int)>& owned,
                             const std::function<int(int)>& draw) {
    std::vector<int> free;
    for (int car = 27; car <= 31; ++car)
        if (!owned(car)) free.push_back(car);
    if (free.empty()) return 0;
    return free[static_cast<size_t>(draw(static_cast<int>(free.size())))];
}

int TryThisCar::GetAdCount() {
    return engine::Store::GetInt(kAdCountKey, 0);
}

void TryThisCar::IncrementAdCount() {
    engine::Store::SetInt(kAdCountKey, GetAdCount() + 1);
}

bool TryThisCar::NewCarClaimControl() const {
    return AdManager::RewardedReadyNow();
}

void TryThisCar::Awake() {
    instance = this;
    // The operations go through `instance` instead of capturing `this`, so a reward that arrives
    // with no popup alive does nothing.
    AdManager::SetRewardOperation(Ads::TRY_THİS_CAR, [] {
        if (instance) instance->OpenCar();
    });
    AdManager::SetRewardOperation(Ads::SET_THİS_CAR, [] {
        if (instance) instance->SetCar();
    });
}

void TryThisCar::OnDestroy() {
    // If a newer popup has woken, the pointer and both operations are already its own and must
    // stay.
    if (instance != this) return;
    instance = nullptr;
    AdManager::ClearRewardOperation(Ads::TRY_THİS_CAR);
    AdManager::ClearRewardOperation(Ads::SET_THİS_CAR);
}

void TryThisCar::Start() {
    Show(Wrapper, false);
    const RemoteConfigManager& rc = outcome::Remote();
    if (!rc.trythiscarPopupActivation) return;
    // A side mode's race is not the level's own: its car is the mode's (the
    // chase car), and a trial respawned over it would be driven in its place.
    if (RaceModes::OnTheRunActive || RaceModes::DragActivation || RaceModes::BonusActivation)
        return;
    const int level = GameManager::Level();
    // 1. The try offer.
    if (level == rc.trythiscarPopupstart && GameManager::TryThisCar() == 0) {
        // The step moves to 1 before the popup shows, so a reload on this level does not draw a
        // second car.
        GameManager::SetTryThisCar(GameManager::TryThisCar() + 1);
        currentcar = GameManager::SelectedCarIndex();
        carint = DrawTrialCar([](int car) { return GameManager::IsCarOwned(car); },
                              [](int n) { return engine::Random::Range(0, n); });
        // Stored because the keep offer comes in a later scene and reads the car from here.
        engine::Store::SetInt(kSelectedCarKey, carint);
        ShowPopup(false, carint);
        return;
    }
    // 2. The keep offer, for the car tried.
    const int tried = engine::Store::GetInt(kSelectedCarKey, 0);
    if (level == rc.trythiscarCompletedLevel && GameManager::TryThisCar() == 1 &&
        !GameManager::IsCarOwned(tried))
        ShowPopup(true, tried);
}

void TryThisCar::ShowPopup(bool keepOffer, int car) {
    Show(Wrapper, true);
    Show(Nothank, false);
    StartCoroutine(ShowNothankAfter(1.0f));
    if (Icon) Icon->sprite = "UniqCarIcon/" + std::to_string(car);
    ShowCarModel(Icon, car);
    Show(Text1, !keepOffer);
    Show(Text2, keepOffer);
    Show(ClaimRwType, !keepOffer);
    Show(TakeCar, keepOffer);
    // The keep offer takes a single ad, so only the try offer chooses between its two buttons and
    // fills the counter.
    if (!keepOffer) {
        const bool several = outcome::Remote().trythiscarRewardedCount >= 2;
        Show(oneAdButton, !several);
        Show(severalAdsButton, several);
        UpdateButton();
    }
}

engine::Routine TryThisCar::ShowNothankAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    Show(Nothank, true);
}

void TryThisCar::UpdateButton() {
    if (currenttext) currenttext->text = std::to_string(GetAdCount());
    if (totaltext) totaltext->text = std::to_string(outcome::Remote().trythiscarRewardedCount);
}

void TryThisCar::Respawn() {
    if (LevelManager::instance) LevelManager::instance->PlayerSpawner();
}

void TryThisCar::WatchRWOpenCar() {
    outcome::AskRewarded(Ads::TRY_THİS_CAR);
}

void TryThisCar::OpenCar() {
    // The ad is counted before the test. With 2 needed and 0 stored, the first reward leaves the
    // popup open at 1 and the second starts the trial.
    IncrementAdCount();
    if (GetAdCount() >= outcome::Remote().trythiscarRewardedCount) {
        // Driven on trial: selected, not owned.
        GameManager::SetSelectedCarIndex(carint);
        Respawn();
        Show(Wrapper, false);
    }
    UpdateButton();
    Orvex::Event("try_this_car_accepted", GameManager::Level());
}

void TryThisCar::WatchRWSetCar() {
    outcome::AskRewarded(Ads::SET_THİS_CAR);
}

void TryThisCar::SetCar() {
    GameManager::SetTryThisCar(GameManager::TryThisCar() + 1);
    // Read from the store and not from `carint`, since a static does not survive a restart of the
    // app between the two offers.
    const int car = engine::Store::GetInt(kSelectedCarKey, 0);
    GameManager::SetCarOwned(car);
    GameManager::SetSelectedCarIndex(car);
    Respawn();
    Show(Wrapper, false);
    Orvex::Event("set_this_car_accepted", GameManager::Level());
}

void TryThisCar::CloseWrapper() {
    Show(Wrapper, false);
    GameManager::SetSelectedCarIndex(currentcar);
    Respawn();
    // A decline of the try offer goes from 1 to 0, so the offer can be made again on its level.
    GameManager::SetTryThisCar(GameManager::TryThisCar() - 1);
    Orvex::Event("try_this_car_refused", GameManager::Level());
}
