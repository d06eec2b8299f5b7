/*
 * Keeps the snow trail object of the player's car in step with the race. Update either asks
 * TrailDue through TrailActive or simply hides the trail; both ways end in ShowTrail, which looks
 * up the player, vehicle and trail anew on each call and holds no reference to them.
 */
#include "garage/snow_trail_activation.h"

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/render/trail_renderer.h"
#include "race/game_state.h"
#include "race/level_manager.h"
#include "race/race_modes.h"
#include "race/vehicle.h"

SnowTrialActivation* SnowTrialActivation::instance = nullptr;

void SnowTrialActivation::Awake() {
    instance = this;
}

void SnowTrialActivation::OnDestroy() {
    // A newer component may have taken the pointer by now, so only its current owner clears it.
    if (instance == this) instance = nullptr;
}

void SnowTrialActivation::Start() {
    TrailActive();
}

void SnowTrialActivation::Update() {
    const GameState s = LevelManager::gameState;
    if (s == GameState::BeforeStart || s == GameState::Normal)
        TrailActive();
    else
        ShowTrail(false);
}

bool SnowTrialActivation::TrailDue() {
    return GameManager::ChrsimasTrailActive() == 1 && !RaceModes::OnTheRunActive &&
           !LevelManager::LevelTwoOnTheRunOn;
}

void SnowTrialActivation::TrailActive() {
    ShowTrail(TrailDue());
}

void SnowTrialActivation::ShowTrail(bool shown) {
    LevelManager* level = LevelManager::instance;
    if (!level || !level->player) return;
    auto* vehicle = level->player->GetComponent<Vehicle>();
    if (!vehicle || !vehicle->ChrismasRenderer) return;
    engine::GameObject* trail = vehicle->ChrismasRenderer;
    // SetActive runs only on a change, as this is called every frame.
    if (trail->activeSelf() != shown) trail->SetActive(shown);
    if (auto* renderer = trail->GetComponent<engine::TrailRenderer>()) renderer->emitting = shown;
}
