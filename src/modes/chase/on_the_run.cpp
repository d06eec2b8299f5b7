// The chase mode's screens. The chase build itself is the level controller's
// (level_manager_chase.cpp); this side offers it, clocks it, sees the catch
// and hands over the chase car after the third chase.
#include "modes/chase/on_the_run.h"

#include <string>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collision.h"
#include "engine/render/particle_system.h"
#include "engine/store/profile_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "presentation/localization/localization_manager.h"
#include "presentation/localization/mode_lines.h"
#include "publisher/orvex.h"
#include "race/car_context.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/race_modes.h"
#include "race/race_screens.h"
#include "race/vehicle.h"
#include "services/ad_manager.h"

using engine::GameObject;
using engine::Log;
using Ads = AdManager::RewardedAdsType;

OnTheRun* OnTheRun::instance = nullptr;
OnTheRunControl* OnTheRunControl::instance = nullptr;
OnTheRunCatch* OnTheRunCatch::instance = nullptr;

namespace {

using engine::Show;

// Loads the active scene again by its build index. Static flags such as OnTheRunActive survive
// this, which is how a mode is carried into the next run.
void ReloadCurrentScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

}  // namespace

// ---- OnTheRun: offer and claim -------------------------------------------------------

void OnTheRun::Awake() {
    instance = this;
    // The callback looks up `instance` when the reward arrives instead of capturing `this`, so a
    // reward that comes after the object is gone does nothing.
    AdManager::SetRewardOperation(Ads::ON_THE_RUN, [] {
        if (instance) instance->PlayOntherunTrigger();
    });
}

void OnTheRun::OnDestroy() {
    // If another object has taken over `instance`, the ad's reward operation is left alone too, as
    // clearing it would remove the one the newer object registered.
    if (instance != this) return;
    instance = nullptr;
    AdManager::ClearRewardOperation(Ads::ON_THE_RUN);
}

void OnTheRun::WatchRewardedOntherun() {
    if (!AdManager::Instance) {
        Log::Warning("CHASE", "the chase ad was asked for, but the scene has no ad facade");
        return;
    }
    AdManager::Instance->ShowRewarded(Ads::ON_THE_RUN);
}

// Runs as the reward of the chase ad. The flag has to be set before the reload, since the reloaded
// scene reads it.
void OnTheRun::PlayOntherunTrigger() {
    RaceModes::OnTheRunActive = true;
    Show(popup, false);
    ReloadCurrentScene();
    Orvex::Event("on_the_run_active", GameManager::Level());
}

void OnTheRun::NoThanksTab() {
    Show(popup, false);
}

void OnTheRun::ShowPopup(float duration) {
    Show(popup, true);
    NothanksDelay(duration);
}

// Hides the decline button at once and brings it back after `duration` seconds; it returns
// immediately, as the wait is in the routine.
void OnTheRun::NothanksDelay(float duration) {
    StartCoroutine(NothanksRoutine(duration));
}

engine::Routine OnTheRun::NothanksRoutine(float duration) {
    Show(NoThanks, false);
    co_await engine::WaitForSeconds{duration};
    Show(NoThanks, true);
}

// Schedules the claim panel; CollisionPlayer calls this after a catch that lies beyond the last
// chase step.
void OnTheRun::QuitDelay(float duration) {
    StartCoroutine(QuitRoutine(duration));
}

engine::Routine OnTheRun::QuitRoutine(float duration) {
    co_await engine::WaitForSeconds{duration};
    Show(claimPanel, true);
}

// The car is selected and marked as owned before PlayerSpawner is called, so the spawner already
// finds the new choice. The chase flag is dropped before the reload, or the next scene would start
// as a chase again.
void OnTheRun::ClaimCar() {
    GameManager::SetSelectedCarIndex(kChaseCarIndex);
    GameManager::SetCarOwned(kChaseCarIndex);
    if (LevelManager::instance) LevelManager::instance->PlayerSpawner();
    RaceModes::OnTheRunActive = false;
    Show(Item, true);
    ReloadCurrentScene();
}

// ---- OnTheRunControl: the start-screen entry -----------------------------------------

void OnTheRunControl::Awake() {
    instance = this;
}

void OnTheRunControl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Switches the three buttons together. `on_` becomes true only if the chase button is wired, and
// false stops the polling in Update.
void OnTheRunControl::Activater(bool status) {
    for (GameObject* go : {OnTheRunButton, OnTheRunLockButton, NormalButton}) Show(go, status);
    on_ = status && OnTheRunButton;
}

// The steps run in order and later ones override earlier ones: the lock sets the buttons, a
// running chase swaps them, and a finished ladder hides them all.
void OnTheRunControl::Start() {
    const RemoteConfigManager& remote = CarRemote();
    const int level = GameManager::Level();
    // 1. The mode is not offered at all.
    if (!remote.ontheRunActivation) {
        Activater(false);
        return;
    }
    // 2. Locked below its start level: a leftover chase flag goes too.
    const bool locked = level < remote.ontheRunStartLevel;
    // With a start level of 5, level 4 is locked and level 5 is open. Clearing the flag here also
    // keeps step 3 from showing the way back on a locked entry.
    if (locked) {
        if (lockText)
            lockText->text = LocalizationManager::Line(mode_lines::kOnTheRunLevel,
                                                       std::to_string(remote.ontheRunStartLevel));
        RaceModes::OnTheRunActive = false;
    }
    Show(OnTheRunLockButton, locked);
    Show(OnTheRunButton, !locked);
    Show(NormalButton, false);
    // 3. In the chase: the way back instead of the way in.
    if (RaceModes::OnTheRunActive) {
        Show(NormalButton, true);
        // Hiding this button also ends Update's ad polling, which requires it to be active.
        Show(OnTheRunButton, false);
        if (levelCaption) levelCaption->text = LocalizationManager::Line(mode_lines::kOnTheRun);
    }
    // 4. The ladder is done.
    if (GameManager::OnTheRunLevel() > OnTheRun::kChaseSteps) {
        // Overrides whatever the steps above have shown and leaves `on_` false. The event goes out
        // on each start of the scene from then on, not just once.
        Activater(false);
        Orvex::Event("On_the_run_finished", level);
        return;
    }
    on_ = true;
}

// Ad readiness can change at any moment, so it is asked for every frame while the chase button is
// visible. The button and its text follow it in both directions.
void OnTheRunControl::Update() {
    if (!on_ || !OnTheRunButton || !OnTheRunButton->activeSelf()) return;
    const bool ready = AdManager::RewardedReadyNow();
    if (OntheRunBtn) OntheRunBtn->interactable = ready;
    if (OntheRunText) OntheRunText->gameObject()->SetActive(ready);
}

// Opens the offer with the decline button held back for one second.
void OnTheRunControl::TabOnTheRun() {
    if (OnTheRun::instance) OnTheRun::instance->ShowPopup(1.0f);
}

// The way back to the normal mode: the chase flag is cleared before the reload, so the scene is
// built without it. The chase level is only reported, not changed.
void OnTheRunControl::NormalModePanel() {
    Orvex::Event("From_ontherun_to_mainmenu", GameManager::Level(),
                 Params::New().Set("Ontherun_level", GameManager::OnTheRunLevel()));
    RaceModes::OnTheRunActive = false;
    ReloadCurrentScene();
}

// ---- CollisionPlayer: the catch ---------------------------------------------------------

void CollisionPlayer::OnCollisionEnter(const engine::Collision& collision) {
    GameObject* other = collision.gameObject();
    // Only a touch by the object tagged PlayerBoss counts, and only the first: cars can collide
    // repeatedly, and each further hit would finish the race again.
    if (!other || !other->CompareTag("PlayerBoss") || hasEntered) return;
    hasEntered = true;
    ++degmesayısı;
    Log::Info("CHASE", "caught ({} catch)", degmesayısı);
    Show(EnemyIndıcator, false);
    if (Player::instance) Player::instance->OnTheRunFinishFunc();
    // The race is over: no control stays on screen under the victory screen.
    for (RacePanelKind kind :
         {RacePanelKind::Gearbox, RacePanelKind::RevCounter, RacePanelKind::Pedals,
          RacePanelKind::WheelSelector, RacePanelKind::Nitro})
        RaceScreens::Activate(kind, false);
    if (partical) partical->Play();
    if (car) car->SetEnabled(true);
    if (Wheel) Wheel->SetEnabled(true);
    // The level is read after OnTheRunFinishFunc, so a change made there counts here. Up to and
    // including kChaseSteps the normal victory follows; beyond it the claim panel opens after one
    // second, provided the scene has an OnTheRun.
    if (GameManager::OnTheRunLevel() <= OnTheRun::kChaseSteps)
        RaceScreens::End().CompleteWith(true, 1.0f);
    else if (OnTheRun::instance)
        OnTheRun::instance->QuitDelay(1.0f);
}

// ---- OnTheRunCatch: the catch watch on the fleeing car --------------------------------

void OnTheRunCatch::Awake() {
    // Published twice: as `instance` for direct use and through the RaceScreens links, so race
    // code can reach it by its view.
    instance = this;
    RaceScreens::links().chase.Set(this);
}

void OnTheRunCatch::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Called with the fleeing car to give it the catch detector. A car that already has one is left
// alone, since a second detector could handle the same catch twice; null is ignored.
void OnTheRunCatch::FleeingCarBuilt(GameObject* car) {
    if (car && !car->GetComponent<CollisionPlayer>()) car->AddComponent<CollisionPlayer>();
}
