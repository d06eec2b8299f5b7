// Player: the finish of a race (won or lost, the chase and event variants)
// and the reward once a winner has rolled to a stop. The rest of the player
// car is in player.cpp.
#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/follow_camera.h"
#include "publisher/orvex.h"
#include "race/camera_controller.h"
#include "race/car_context.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/progress_panel.h"
#include "race/race_modes.h"
#include "race/race_screens.h"
#include "race/vehicle.h"

using engine::Log;

namespace {

void PlaySound(const char* name) {
    RaceScreens::Sound().Play(name);
}

}  // namespace

// Both finishes close the nitro, settle the boost and tutorial flags and hold
// the camera on the car as it is.
void Player::FinishControlsAndCamera() {
    RaceScreens::Nitro().CloseNitro();
    GameManager::SetTryAgainBoost(0);
    GameManager::SetTutorial(1);
    if (CameraController::instance && CameraController::instance->followCam)
        CameraController::instance->followCam->SetBindingMode(
            engine::FollowBinding::LockToTargetOnAssign);
}

// The finish hides every control panel, whichever the level showed.
void Player::HideControlPanels() {
    RaceScreens::Activate(RacePanelKind::RevCounter, false);
    RaceScreens::Activate(RacePanelKind::Gearbox, false);
    RaceScreens::Activate(RacePanelKind::Nitro, false);
    RaceScreens::Activate(RacePanelKind::Pedals, false);
    RaceScreens::Activate(RacePanelKind::WheelSelector, false);
}

// Both finishes hide the progress bars and the name label and fire the exhaust.
void Player::HideRaceDisplay() {
    if (ProgressPanel::instance) ProgressPanel::instance->Activater(false);
    BackFireStarter();
    if (vehicle->nameCanvas) vehicle->nameCanvas->SetActive(false);
}

// Runs the whole finish at the line, for normal, drag and bonus levels. The result comes from the
// front of leaderboardList, so without a level manager, or with an empty list, the race counts as
// lost. A win does not pay here: coins are credited later, in LastStop.
void Player::FinishFunc() {
    finishHeight = transform()->position().y;
    // 1. The race is over for the controls and the camera.
    FinishControlsAndCamera();
    // Has to stay ahead of the leaderboard test below, which reads the list straight after this
    // call.
    if (levelManager) levelManager->EnemyFinalAranger();
    HideControlPanels();
    RaceScreens::Upper().Activater(false, 1);
    RaceScreens::BonusTimer().Hide();
    HideRaceDisplay();

    // 2. First in the finishing order wins.
    const bool won = levelManager && !levelManager->leaderboardList.empty() &&
                     levelManager->leaderboardList.front() == gameObject();
    // Read before a win raises the counter, so the analytics event carries the level just played
    // and not the next one.
    const int level = GameManager::Level();
    if (!won) {
        // 3. Lost.
        if (!RaceModes::DragActivation) {
            // A lost chase reports the chase level with its own tag; other losses report the
            // normal level. A drag race sends no event at all, yet still reaches the fail count
            // below.
            if (RaceModes::OnTheRunActive)
                Orvex::LevelFailed(GameManager::OnTheRunLevel(),
                                   Params::New().Set("OntheRun", "Level"));
            else
                Orvex::LevelFailed(level);
        }
        LevelManager::gameState = GameState::Failed;
        // Both flags must be set for a loss to go uncounted. A bonus level alone, or a chase
        // alone, still adds one.
        if (!(RaceModes::BonusActivation && RaceModes::OnTheRunActive))
            GameManager::SetFailCount(GameManager::FailCount() + 1);
        vehicle->CarEngineCloser(false);
        RaceScreens::End().CompleteWith(false, 1);
        if (CameraController::instance) CameraController::instance->SetCameraOffset(4, true, 1.5f);
    } else {
        // 4. Won.
        PlaySound("Victory");
        if (!RaceModes::DragActivation) Orvex::LevelCompleted(level);
        // Exactly one counter moves per win, and drag is tested first: with the drag and bonus
        // flags both set, the drag level rises and the bonus level stays. The event above still
        // carries the normal level number in a bonus level.
        if (RaceModes::DragActivation)
            GameManager::SetDragLevel(GameManager::DragLevel() + 1);
        else if (RaceModes::BonusActivation)
            GameManager::SetBonusLevel(GameManager::BonusLevel() + 1);
        else
            GameManager::SetLevel(level + 1);
        LevelManager::gameState = GameState::Victory;
        GameManager::SetFailCount(0);
        vehicle->CarEngineCloser(true);
        RaceScreens::NitroFinishing().NitroSlowMotion();
        if (CameraController::instance) CameraController::instance->SetCameraOffset(2, true, 0.3f);
        FireHoleFunc();
    }
    // 5. Tidy up.
    FinishCommon();
    if (levelManager) levelManager->EnemyStop();
}

void Player::FinishCommon() {
    RaceScreens::Smoke().DestroyExplodeSmoke();
    // With pedals or the wheel transformation in use the hint finger is left alone, except in the
    // event scene, where it is cleared regardless.
    if (!gasBreakSystemActive || InEventScene()) {
        hintFingerGear = 0;
        RaceScreens::Gate().ParmakKiller(0.0f);
    }
    RaceScreens::EnvironmentPopup().ResetShowCount();
    Countryındex = GameManager::SelectedCountryIndex();
}

// A chase has no finishing order to check, so calling this means the player has won. It also goes
// straight on to LastStop, which brakes the car and pays the reward within this call.
void Player::OnTheRunFinishFunc() {
    PlaySound("Victory");
    Orvex::LevelCompleted(GameManager::OnTheRunLevel(), Params::New().Set("OntheRun", "Level"));
    // The chase counter takes precedence when both flags are set; with neither set, no level
    // counter moves. The event above is sent first so that it reports the level before the
    // increase.
    if (RaceModes::OnTheRunActive)
        GameManager::SetOnTheRunLevel(GameManager::OnTheRunLevel() + 1);
    else if (LevelManager::LevelTwoOnTheRunOn)
        GameManager::SetLevel(GameManager::Level() + 1);
    LevelManager::gameState = GameState::Victory;
    RaceScreens::BonusTimer().Hide();
    GameManager::SetFailCount(0);
    vehicle->CarEngineCloser(true);
    if (CameraController::instance) CameraController::instance->SetCameraOffset(2, true, 0.3f);
    if (levelManager) levelManager->EnemyStop();
    LastStop();
    RaceScreens::EnvironmentPopup().ResetShowCount();
    Countryındex = GameManager::SelectedCountryIndex();
}

// Follows the same win rule as FinishFunc but advances the event level alone. It leaves the fail
// count as it is and does not hide the control panels.
void Player::EventFinishFunc() {
    finishHeight = transform()->position().y;
    FinishControlsAndCamera();
    // The event scene's controller keeps its own finishing order; until it
    // exists the scene's level controller is the only one there is.
    if (levelManager) levelManager->EnemyFinalAranger();
    HideRaceDisplay();
    const bool won = levelManager && !levelManager->leaderboardList.empty() &&
                     levelManager->leaderboardList.front() == gameObject();
    const int eventLevel = GameManager::EventLevel();
    if (!won) {
        Orvex::LevelFailed(eventLevel);
        LevelManager::gameState = GameState::Failed;
        vehicle->CarEngineCloser(false);
        RaceScreens::End().CompleteWith(false, 1);
        if (CameraController::instance) CameraController::instance->SetCameraOffset(4, true, 1.5f);
    } else {
        PlaySound("Victory");
        Orvex::LevelCompleted(eventLevel);
        GameManager::SetEventLevel(eventLevel + 1);
        LevelManager::gameState = GameState::Victory;
        vehicle->CarEngineCloser(true);
        RaceScreens::NitroFinishing().NitroSlowMotion();
        FireHoleFunc();
    }
    hintFingerGear = 0;
    RaceScreens::Gate().ParmakKiller(0.0f);
    if (levelManager) levelManager->EnemyStop();
}

// Whole-number arithmetic throughout. Without the ramp function, speed 187 and factor 3 give 187 /
// 10 = 18, then 54 coins; a speed below 10 gives 0. With the ramp function and base 20 the speed
// is ignored and the result is 60. In a bonus level, a money factor of 2 and 15 picked-up coins
// add 30, even when the block factor is 0. A chase returns its flat sum before any of this is
// looked at.
int Player::FinishCoins(bool rampCashFunction, int base, int speed, int factor, bool bonusLevel,
                        bool chaseMode, int bonusLevelMoneyFactor, int bonus) {
    if (chaseMode) return 120;
    const int perFactor = rampCashFunction ? base : speed / 10;
    const int coins = perFactor * factor;
    return bonusLevel ? coins + bonusLevelMoneyFactor * bonus : coins;
}

void Player::CreditLevelReward(int coins) {
    RaceScreens::Coins().CreditLevelReward(coins);
}

// Call it once per win, since each call credits the reward. finishSpeed and finishFactor must
// already hold their final values, because the coins are worked out here at once and not after the
// delayed freeze.
void Player::LastStop() {
    levelOver = true;
    for (engine::WheelCollider* w : vehicle->_wheels.wheels)
        if (w) w->SetBrakeTorque(10000.0f);
    StartCoroutine(LastStopRoutine());
    GameManager::SetLevelStatus(1);
    if (CameraController::instance) CameraController::instance->SetCameraDamping(1.0f, 1.0f, 1.0f);
    const RemoteConfigManager& rc = CarRemote();
    CreditLevelReward(FinishCoins(rc.ramp_cash_fonction, rc.level_end_ramp_coin_base, finishSpeed,
                                  finishFactor, RaceModes::BonusActivation,
                                  RaceModes::OnTheRunActive, rc.bonuslevelMoneyFactor, bonusMoney));
    // After the credit: the offers and the victory screen show the level's coins.
    if (!RaceModes::OnTheRunActive) RaceScreens::NewCar().Delay(true);
    // Repeated from FinishCommon because a won chase arrives here without passing through it.
    if (!gasBreakSystemActive || InEventScene()) {
        hintFingerGear = 0;
        RaceScreens::Gate().ParmakKiller(0.0f);
    }
    FireHoleCloserFunc();
}

// Gives the brakes set in LastStop 0.3 s to act, then makes the body kinematic so that forces and
// collisions no longer move the car.
engine::Routine Player::LastStopRoutine() {
    co_await engine::WaitForSeconds{0.3f};
    if (engine::Rigidbody* body = vehicle->ms_Rigidbody) {
        body->SetIsKinematic(true);
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
    }
}
