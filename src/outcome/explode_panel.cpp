#include "outcome/explode_panel.h"

#include <string>

#include "core/game_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "outcome/engine_explosion.h"
#include "outcome/outcome_calls.h"
#include "publisher/orvex.h"
#include "race/camera_controller.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/prefab.h"
#include "race/race_screens.h"
#include "race/vehicle.h"
#include "services/ad_manager.h"

using engine::Vector3;
using Ads = AdManager::RewardedAdsType;

ExplodePanel* ExplodePanel::instance = nullptr;

namespace {

const bool staticsRegistered =
    engine::AppStatics::Register([] { ExplodePanel::instance = nullptr; });

constexpr const char* kFlamePath = "Particles/FlameStreamLong";

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

void FreezeRivals(bool freeze) {
    if (!LevelManager::instance) return;
    for (engine::GameObject* enemy : LevelManager::instance->enemyList)
        if (Vehicle* v = enemy ? enemy->GetComponent<Vehicle>() : nullptr) v->EnemyFreezer(freeze);
}

}  // namespace

void ExplodePanel::Awake() {
    instance = this;
    // The switch outlives the scene; a race left while it was on must not
    // count its overheat into the next one.
    Player::timerControl = false;
    AdManager::SetRewardOperation(Ads::CONTINUE, [] {
        if (instance) instance->ExplodePanelRewardedTrigger();
    });
    AdManager::SetDeclineOperation(Ads::CONTINUE, [] {
        if (instance) instance->ExplodePanelNoThanksHandleEvent();
    });
}

void ExplodePanel::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    AdManager::ClearRewardOperation(Ads::CONTINUE);
    AdManager::ClearDeclineOperation(Ads::CONTINUE);
}

// ---- every frame ---------------------------------------------------------------

bool ExplodePanel::EngineMayBlow() {
    const Player* p = Player::instance;
    if (!p || !p->vehicle) return false;
    return !p->vehicle->isNitroOnline && LevelManager::gameState == GameState::Normal &&
           p->vehicle->currentGear < Player::TopGear();
}

void ExplodePanel::Update() {
    const float dt = engine::Time::deltaTime();
    if (Player::timerControl) {
        timer += dt;
        const float limit = Player::instance ? Player::instance->engineBombTime : 5.0f;
        // Nitro, a pause or the top gear hold both steps back; they follow in
        // the first frame none of them does, if the timer still runs.
        if (timer > limit - 1.0f && !smokeControl && EngineMayBlow()) {
            smokeControl = true;
            CreateSmoke();
        }
        if (timer > limit && !panelControl && EngineMayBlow()) Explode();
    } else {
        timer = 0.0f;
        smokeControl = false;
        DestroySmoke();
    }
    if (panelControl) CountDown(dt);
}

void ExplodePanel::CreateSmoke() {
    Player* p = Player::instance;
    if (!p) return;
    const Vehicle* v = p->vehicle;
    const engine::Transform* com = v ? v->_vehicleSettings.centerOfMass.get() : nullptr;
    const Vector3 base = com ? com->position() : p->transform()->position();
    const Vector3 at = base + Vector3{0.0f, 0.0f, 1.5f} + Vector3{0.0f, 0.5f, 0.0f};
    smokePartic =
        Prefabs::Instantiate(kFlamePath, at, engine::Quaternion::identity(), p->gameObject());
}

void ExplodePanel::DestroySmoke() {
    if (engine::GameObject* flame = smokePartic.get()) engine::Destroy(flame);
    smokePartic = nullptr;
}

void ExplodePanel::Explode() {
    panelControl = true;
    LevelManager::gameState = GameState::Pause;
    Player* p = Player::instance;
    if (p) p->EngineExploder();
    Player::hintFingerGear = 0;
    RaceScreens::Gate().ParmakKiller(0.2f);
    // The player sees the engine go up first; the panel comes in once the blast is over.
    EngineExplosion* blast = EngineExplosion::instance;
    if (!blast || !p) {
        Activater(true);
        return;
    }
    blast->Blast(p->transform()->position() + Vector3{0.0f, 0.8f, 0.6f}, [this] {
        if (panelControl && LevelManager::gameState == GameState::Pause) Activater(true);
    });
}

void ExplodePanel::CountDown(float dt) {
    if (!panelShown_) return;  // the blast is still playing: the countdown starts with the panel
    if (panelTimer >= 0.0f) {
        panelTimer -= dt;
        if (progressText) progressText->text = std::to_string(static_cast<int>(panelTimer));
        if (progressBar) progressBar->SetFillAmount(panelTimer / kPanelSeconds);
    } else {
        SetActive(tryAgainButton, true);
    }
}

// ---- the panel -----------------------------------------------------------------

void ExplodePanel::Activater(bool status) {
    panelShown_ = status;
    if (!status) {
        panelControl = false;
        for (engine::GameObject* go : {frame, countdown, tryAgainButton, bonusTryAgainButton})
            SetActive(go, false);
        return;
    }
    SetActive(frame, true);
    SetActive(countdown, true);
    SetActive(bonusTryAgainButton, true);
    Player::timerControl = false;
    RaceScreens::Upper().Activater(false, 1);
    RaceScreens::Activate(RacePanelKind::Gearbox, false);
    RaceScreens::Activate(RacePanelKind::RevCounter, false);
    Player::hintFingerGear = 0;
    RaceScreens::Gate().ParmakKiller(0.2f);
}

void ExplodePanel::ExplodePanelContinueHandleEvent() {
    outcome::AskRewarded(Ads::CONTINUE);
    Orvex::Event("user_continue_ads_speed_up", GameManager::Level());
}

void ExplodePanel::ExplodePanelNoThanksHandleEvent() {
    outcome::AskInterstitial();
    GameManager::SetLevelStatus(0);
    Orvex::Event("user_tryAgain_noThanks", GameManager::Level());
    outcome::ReloadCurrentScene();
}

void ExplodePanel::ExplodePanelRewardedTrigger() {
    // 1. and 2. The race runs again, with the knob in neutral and the engine off.
    LevelManager::gameState = GameState::Normal;
    Player* p = Player::instance;
    RaceScreens::Gate().KnobToNeutral();
    // 3. The car drives again.
    if (p && p->vehicle && p->vehicle->ms_Rigidbody) {
        p->vehicle->ms_Rigidbody->SetIsKinematic(false);
        p->vehicle->ms_Rigidbody->SetCollisionDetectionMode(
            engine::CollisionDetectionMode::Discrete);
        p->SettleAfterExplosion();
    }
    // The camera turned onto the car for the blast: back to the race view.
    if (CameraController* cam = CameraController::instance) cam->FocusOnCar(false, 0.3f);
    // 4. The race controls come back; the panel goes.
    RaceScreens::Upper().Activater(true, 1);
    RaceScreens::Activate(RacePanelKind::Gearbox, true);
    RaceScreens::Activate(RacePanelKind::RevCounter, true);
    Activater(false);
    // 5. A fresh overheat count and countdown.
    timer = 0.0f;
    panelTimer = kPanelSeconds;
    DestroySmoke();
    // 6. to 8. The rivals drive on; the hint finger goes, and comes back on first gear.
    StartCoroutine(HintFingerAfter(0.5f));
    FreezeRivals(false);
    Player::hintFingerGear = 0;
    RaceScreens::Gate().ParmakKiller(0.2f);
}

engine::Routine ExplodePanel::HintFingerAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // The finger shows only to a player still learning the gears.
    if (GameManager::Tutorial() == 0) Player::hintFingerGear = 1;
    RaceScreens::Gate().TutorialSignalFinger(1);
}
