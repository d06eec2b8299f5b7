/*
 * Runs the countdown before a race as an animation whose events call back into this component by
 * name. CountdownStarter plays it, and GameStarter then sets the game state to Normal, the state
 * in which Vehicle applies wheel torque.
 */
#include "race/start_countdown.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/race_modes.h"
#include "race/race_screens.h"

StartCountdown* StartCountdown::instance = nullptr;

void StartCountdown::Awake() {
    instance = this;
}

void StartCountdown::OnDestroy() {
    // Clears the pointer only if it is still this object's, so a countdown that woke later keeps
    // its own.
    if (instance == this) instance = nullptr;
}

const engine::MethodTable* StartCountdown::Methods() const {
    // The strings are the names callers look methods up by, so they must match the animation's
    // events exactly.
    static const engine::MethodTable t = engine::MethodTable::Of<StartCountdown>(
        {{"CountdownStarter", &StartCountdown::CountdownStarter},
         {"TrafficSoundPlay", &StartCountdown::TrafficSoundPlay},
         {"GameStarter", &StartCountdown::GameStarter}});
    return &t;
}

void StartCountdown::CountdownStarter() {
    if (!animator) {
        engine::Log::Error("RACE", "StartCountdown on '{}' has no animator: the race cannot start",
                           gameObject()->name);
        return;
    }
    animator->SetEnabled(true);
    animator->Play("StartCountdown");
}

void StartCountdown::TrafficSoundPlay() {
    RaceScreens::Sound().Play("TrafficSound");
}

void StartCountdown::GameStarter() {
    LevelManager::gameState = GameState::Normal;
    // The state changes even without a player; only the smoke and backfire are skipped.
    if (Player::instance) {
        Player::instance->WheelSmoker();
        Player::instance->BackFireStarter();
    }
    // The timed variants (a bonus level, either chase) show their timer group
    // and start the race timer; a chase's time was set by the chase builder.
    if (RaceModes::BonusActivation || RaceModes::OnTheRunActive ||
        LevelManager::LevelTwoOnTheRunOn) {
        if (BonesShow) BonesShow->alpha = 1.0f;
        RaceScreens::BonusTimer().StaterProporties();
    }
}
