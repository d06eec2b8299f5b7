/*
 * Runs the start screen of a race and the hand-over from it to the race itself. Awake settles
 * whether the shop is locked, Start fills the coin counter and may reopen the shop, and the start
 * button then picks the controls, swaps the panels and reports the level. LevelStarter uses the
 * nitro level that Start copied, so Start has to run first. The shop and garage buttons differ in
 * the screen and page they choose and meet in OpenShop.
 */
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
// Initialising this member is what registers the reset.
bool PlayArea::staticsRegistered_ = engine::AppStatics::Register([] { PlayArea::ResetStatics(); });

void PlayArea::ResetStatics() {
    instance = nullptr;
    lockactive = false;
}

void PlayArea::Awake() {
    instance = this;
    const RemoteConfigManager& remote = CarRemote();
    // A static outlives the scene, so a lock left by the scene before has to be cleared first.
    lockactive = false;
    if (remote.shoplockactivation) {
        if (shopLockText)
            shopLockText->text =
                LocalizationManager::Line(3, std::to_string(remote.shopUnlockLevel));
        // The unlock level itself is open: with shopUnlockLevel 4, level 3 is locked and level 4
        // is not.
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
    // A unique car's ad reloaded the scene from the shop: the shop opens again on its unique page.
    if (ShopScreen* view = shopView.get(); view && view->ReopenRequested())
        OpenShop(shopObject ? shopObject : ShopforBalance, view, 2, false);
    engine::Log::Debug("RACE",
                       "start screen: the bundle, remove-ads and cross-promotion entries arrive "
                       "with their offers");
}

// The wheel selector is tested first and wins over the pedals. Outside that mode a pedal car in
// the race scene gets Pedals at level 7 and the gear knob at level 10, unless
// gasBreakSystemBalance or emptyGearArea forces pedals.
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

// The four panels are set on each call, hidden ones included, so no control of another scheme is
// left on screen.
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
    // Level 1 starts without this countdown.
    if (level > 1 && StartCountdown::instance) StartCountdown::instance->CountdownStarter();

    // Without a player in the scene the car counts as having no pedals.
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

    // The amount is read back from the counter on screen; the stored total serves a scene without
    // a counter.
    currentlevelmoney =
        coinCounter ? engine::NumberIn(coinCounter->text) : GameManager::TotalCoin();

    // A nitro level of 0 switches nitro off instead of on from the start.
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
    // The first matching setting decides, and of the three choices just the garage hides the
    // camera.
    if (remote.gasBreakSystemBalance || remote.wheelTransformSystem)
        OpenShop(ShopforBalance, shopView.get(), GameManager::selectedCategoryPage, false);
    else if (remote.newShopPanel)
        OpenShop(Garage, garageView.get(), GameManager::SelectedCategoryPage(), true);
    else
        OpenShop(shopObject, shopView.get(), GameManager::SelectedCategoryPage(), false);
}

void PlayArea::GarageButtonHandleEvent() {
    OpenShop(Garage, garageView.get(), GameManager::SelectedCategoryPage(), true);
}

// A null view still lets the screen open and the visit be reported; just the page is not set.
void PlayArea::OpenShop(engine::GameObject* screen, ShopScreen* view, int page, bool hideCamera) {
    // A scene built without the shop (the event scene) has nothing to open.
    if (!screen) return;
    screen->SetActive(true);
    if (hideCamera && CamActivation) CamActivation->SetActive(false);
    if (view) view->OpenedOnPage(page);
    Orvex::Event("user_joinedShop", GameManager::Level());
    RaceScreens::DragMap().Claim();
}
