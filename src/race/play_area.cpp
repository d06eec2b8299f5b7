#include "race/play_area.h"

#include <string>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "presentation/localization/localization_manager.h"
#include "publisher/orvex.h"
#include "race/camera_controller.h"
#include "race/car_context.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/progress_panel.h"
#include "race/race_modes.h"
#include "race/race_screens.h"
#include "race/start_countdown.h"

PlayArea* PlayArea::instance = nullptr;
bool PlayArea::lockactive = false;
bool PlayArea::staticsRegistered_ = engine::AppStatics::Register([] { PlayArea::ResetStatics(); });

void PlayArea::ResetStatics() {
    instance = nullptr;
    lockactive = false;
}

void PlayArea::Awake() {
    instance = this;
    const RemoteConfigManager& remote = CarRemote();
    lockactive = false;
    if (remote.shoplockactivation) {
        if (shopLockText)
            shopLockText->text =
                LocalizationManager::Line(3, std::to_string(remote.shopUnlockLevel));
        if (GameManager::Level() < remote.shopUnlockLevel) {
            lockactive = true;
            if (shopButton) shopButton->SetActive(false);
            if (shopLockBadge) shopLockBadge->SetActive(true);
        }
    }
    if (!lockactive && shopLockBadge) shopLockBadge->SetActive(false);
}

void PlayArea::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PlayArea::Start() {
    nitroActivateLevelLocal = CarRemote().nitroActivateLevel;
    if (coinCounter) coinCounter->text = std::to_string(GameManager::TotalCoin());
    engine::Log::Debug("RACE",
                       "start screen: the bundle, remove-ads and cross-promotion entries arrive "
                       "with their offers");
}

ControlScheme PlayArea::SchemeFor(int level, bool carGasBreakSystemActive, bool eventScene) {
    const RemoteConfigManager& remote = CarRemote();
    if (remote.wheelTransformSystem && carGasBreakSystemActive)
        return ControlScheme::WheelTransform;
    if (remote.gasBreakSystemBalance ||
        (level != 1 && level % 5 != 0 && carGasBreakSystemActive && !eventScene) ||
        LevelManager::emptyGearArea)
        return ControlScheme::Pedals;
    return ControlScheme::GearKnob;
}

void PlayArea::ShowControls(ControlScheme scheme) {
    const bool knob = scheme == ControlScheme::GearKnob;
    RaceScreens::Activate(RacePanelKind::WheelSelector, scheme == ControlScheme::WheelTransform);
    RaceScreens::Activate(RacePanelKind::Gearbox, knob);
    RaceScreens::Activate(RacePanelKind::RevCounter, knob);
    RaceScreens::Activate(RacePanelKind::Pedals, scheme == ControlScheme::Pedals);
}

void PlayArea::LevelStarter() {
    RaceScreens::DragMap().Claim();
    const int level = GameManager::Level();
    if (level > 1 && StartCountdown::instance) StartCountdown::instance->CountdownStarter();

    const bool carPedals = Player::instance && Player::instance->gasBreakSystemActive;
    controlScheme = SchemeFor(level, carPedals, InEventScene());
    ShowControls(controlScheme);

    if (level <= 4 && (!carPedals || InEventScene())) {
        GameManager::SetTutorial(0);
        RaceScreens::Gate().TutorialSignalFinger(1);
    }

    if (startScreen) startScreen->SetActive(false);
    if (CameraController::instance) CameraController::instance->SetCameraOffset(1, true, 0.3f);
    if (ProgressPanel::instance) ProgressPanel::instance->Activater(true);
    RaceScreens::Activate(RacePanelKind::UpgradeTiles, false);
    RaceScreens::Upper().Activater(true, 1);
    RaceScreens::Upper().Activater(false, 2);

    currentlevelmoney =
        coinCounter ? engine::NumberIn(coinCounter->text) : GameManager::TotalCoin();

    if (nitroActivateLevelLocal != 0 && level >= nitroActivateLevelLocal)
        RaceScreens::Nitro().NitroRaceStart();

    if (RaceModes::DragActivation) return;  // drag races report nothing at their start
    if (RaceModes::OnTheRunActive)
        Orvex::LevelStarted(GameManager::OnTheRunLevel(), Params::New().Set("OntheRun", "Level"));
    else
        Orvex::LevelStarted(level);
}

void PlayArea::ShopButtonHandleEvent() {
    const RemoteConfigManager& remote = CarRemote();
    engine::GameObject* screen = nullptr;
    const char* which = "shop";
    if (remote.gasBreakSystemBalance || remote.wheelTransformSystem) {
        screen = ShopforBalance;
        which = "ShopforBalance";
    } else if (remote.newShopPanel) {
        screen = Garage;
        which = "Garage";
    } else {
        screen = shopObject;
    }
    if (!screen) {
        engine::Log::Info("RACE", "shop button: the {} screen is not part of this build yet",
                          which);
        return;
    }
    screen->SetActive(true);
    if (remote.newShopPanel && CamActivation) CamActivation->SetActive(false);
    Orvex::Event("user_joinedShop", GameManager::Level());
    RaceScreens::DragMap().Claim();
}

void PlayArea::GarageButtonHandleEvent() {
    if (!Garage) {
        engine::Log::Info("RACE", "garage button: the garage screen is not part of this build yet");
        return;
    }
    Garage->SetActive(true);
}
