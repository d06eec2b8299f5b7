/*
 * Runs the start-screen offer of one locked environment. Start shows it when Due passes: the
 * environment index is stored as the selected country and its sky is previewed, although nothing
 * is unlocked yet. Two paths end the offer. OpenEnviroment, run as the ad's reward, makes the
 * choice permanent; Decline, from the button or from Update, puts back the player's last valid
 * environment. The static `showcount` blocks a second offer until it is reset, and `open_` tells
 * Update whether there is still a preview to undo.
 */
#include "garage/environment_popup.h"

#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/render/skybox.h"
#include "engine/ui/image.h"
#include "garage/environment_scene.h"
#include "outcome/outcome_calls.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/race_modes.h"
#include "race/race_screens.h"
#include "services/ad_manager.h"

EnviromentPopup* EnviromentPopup::instance = nullptr;
int EnviromentPopup::showcount = 0;

namespace {

using Ads = AdManager::RewardedAdsType;

const bool kStaticsRegistered = engine::AppStatics::Register([] {
    EnviromentPopup::instance = nullptr;
    EnviromentPopup::showcount = 0;
});

}  // namespace

void EnviromentPopup::Awake() {
    (void)kStaticsRegistered;
    instance = this;
    // The callback captures nothing and looks up `instance` when it runs, so a reward arriving
    // after this popup is destroyed does nothing instead of touching a dead object.
    AdManager::SetRewardOperation(Ads::GET_ENVIRONMENT_POPUP, [] {
        if (instance) instance->OpenEnviroment();
    });
    RaceScreens::links().environmentPopup.Set(this);
}

void EnviromentPopup::OnDestroy() {
    // If another popup has woken since, `instance` and the reward operation belong to it, so the
    // older one must leave both alone.
    if (instance != this) return;
    instance = nullptr;
    AdManager::ClearRewardOperation(Ads::GET_ENVIRONMENT_POPUP);
}

void EnviromentPopup::ResetShowCount() {
    showcount = 0;
}

// Locked lists indices in ascending order, so the last one is the highest. With 2, 5 and 9 locked
// the result is 9 while the winter event is on and 5 while it is off. Returning 0 for none is
// unambiguous because environment 0 counts as unlocked.
int EnviromentPopup::EnviromentClaimCheck(bool winterEventOn) {
    const std::vector<int> locked = EnvironmentScene::Locked(winterEventOn);
    return locked.empty() ? 0 : locked.back();
}

int EnviromentPopup::EnviromentClaimCheck() const {
    return EnviromentClaimCheck(outcome::Remote().chrismasEventactivation);
}

// Counts from the start level itself: start 5 and frequency 3 give levels 5, 8, 11 and so on.
bool EnviromentPopup::frequencey(int level, int start, int frequency) {
    // A frequency of 0 or less offers on the start level only, never a division by it.
    if (level < start) return false;
    return frequency > 0 ? (level - start) % frequency == 0 : level == start;
}

bool EnviromentPopup::frequencey() const {
    const RemoteConfigManager& rc = outcome::Remote();
    return frequencey(GameManager::Level(), rc.enviromentPopupstart, rc.enviromentPopupFrequency);
}

bool EnviromentPopup::Due() const {
    const RemoteConfigManager& rc = outcome::Remote();
    // A drag race applies no environment and a chase keeps its own sky: no preview
    // would show what the offer sells.
    if (RaceModes::DragActivation || RaceModes::OnTheRunActive || LevelManager::LevelTwoOnTheRunOn)
        return false;
    return rc.enviromentPopupActivation &&
           (GameManager::Level() == rc.enviromentPopupstart || frequencey()) &&
           EnviromentClaimCheck() != 0 && showcount == 0;
}

void EnviromentPopup::Start() {
    engine::Show(popup, false);
    engine::Show(Adisnotready, false);
    if (Due()) Show(EnviromentClaimCheck());
}

// Tests activeInHierarchy because hiding a parent leaves the popup's own flag set. Decline clears
// `open_`, so the undo runs once and not on each later frame.
void EnviromentPopup::Update() {
    // The race started with the offer open: it goes with the start screen, and so
    // does its preview, or the race would be run in an environment nobody won.
    if (open_ && popup && !popup->activeInHierarchy()) Decline();
}

// Expects a locked index from EnviromentClaimCheck, which Due has confirmed is not 0.
void EnviromentPopup::Show(int index) {
    showcount = 1;
    open_ = true;
    engine::Show(popup, true);
    engine::Show(Nothank, false);
    StartCoroutine(ShowNothankAfter(kNothankDelaySeconds));
    if (EnviromentIcon)
        EnviromentIcon->sprite =
            std::string(outcome::Remote().enviromentrevise ? "CountryRevise/" : "Country/") +
            std::to_string(index);
    OtherIconsActivator(false);
    indexEnviroment = index;
    // The selection is written before anything is won, so each way out must either unlock this
    // index or replace it, as OpenEnviroment and Decline do.
    GameManager::SetSelectedCountryIndex(index);
    EnvironmentScene::ShowCountrySky(index, skybox);
}

engine::Routine EnviromentPopup::ShowNothankAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    engine::Show(Nothank, true);
}

engine::Routine EnviromentPopup::HideNoticeAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    engine::Show(Adisnotready, false);
}

// Without a ready ad the offer stays open and only a notice appears for 0.7 seconds, so the player
// can try again.
void EnviromentPopup::WatchRewarded() {
    if (AdManager::RewardedReadyNow()) {
        outcome::AskRewarded(Ads::GET_ENVIRONMENT_POPUP);
        return;
    }
    engine::Show(Adisnotready, true);
    StartCoroutine(HideNoticeAfter(kNoAdNoticeSeconds));
}

// The icons return before the index check, so even an unusable index cannot leave them hidden.
// `indexEnviroment` is 0 until Show has run, and that value just closes the popup.
void EnviromentPopup::OpenEnviroment() {
    OtherIconsActivator(true);
    const int k = indexEnviroment;
    if (k < 1 || k > EnvironmentScene::kWinter) {
        Close();
        return;
    }
    EnvironmentScene::Unlock(k);
    GameManager::SetSelectedCountryIndex(k);
    EnvironmentScene::Apply(k, skybox);
    // Clears `open_`, which keeps Update from declining the environment that was just claimed.
    Close();
}

void EnviromentPopup::NoThanksFunc() {
    Decline();
    Close();
}

// With last environment 4 unlocked, index 4 and its sky come back; with 4 still locked, the
// selection falls to 0.
void EnviromentPopup::Decline() {
    // The environment in force at the last finish; one never unlocked (a preview the
    // application was closed on) is no environment to go back to.
    int c = Player::Countryındex;
    if (c != 0 && !EnvironmentScene::IsUnlocked(c)) c = 0;
    if (c != 0) {
        GameManager::SetSelectedCountryIndex(c);
        // The preview changed only the sky, so environments 1 to 8 need just their sky back, while
        // winter gets the full look again.
        if (c == EnvironmentScene::kWinter)
            EnvironmentScene::Apply(c, skybox);
        else
            EnvironmentScene::ShowCountrySky(c, skybox);
    } else {
        // ShowCountrySky rejects index 0, so the level's own look has to go through Apply.
        GameManager::SetSelectedCountryIndex(0);
        EnvironmentScene::Apply(0, skybox);
    }
    OtherIconsActivator(true);
    open_ = false;
}

void EnviromentPopup::EnviromentMainIcon() {
    engine::Show(secondElement, false);
    engine::Show(EnviromentPanel, true);
}

void EnviromentPopup::CloseWrapper() {
    engine::Show(secondElement, false);
}

void EnviromentPopup::OtherIconsActivator(bool status) {
    // Only the icons this popup hid come back: one its own screen had hidden stays hidden.
    if (!status) {
        // Icons already inactive are skipped, so hiding twice in a row adds no duplicates and
        // keeps the first list intact.
        for (engine::GameObject* icon : AllIcon)
            if (icon && icon->activeSelf()) {
                hiddenIcons_.push_back(icon->GetInstanceID());
                icon->SetActive(false);
            }
        return;
    }
    for (engine::GameObject* icon : AllIcon)
        if (icon && std::find(hiddenIcons_.begin(), hiddenIcons_.end(), icon->GetInstanceID()) !=
                        hiddenIcons_.end())
            icon->SetActive(true);
    // Emptying the list makes a repeated call with true harmless: it finds no ids to match.
    hiddenIcons_.clear();
}

// Restores neither icons nor environment; callers settle those first.
void EnviromentPopup::Close() {
    open_ = false;
    engine::Show(popup, false);
}
