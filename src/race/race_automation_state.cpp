// RaceAutomation: the race's fields of the `state` answer and the game
// state name. (The `shift` command is in race_automation.cpp.)
#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/progress_bar_handle.h"
#include "race/progress_panel.h"
#include "race/race_automation.h"
#include "race/vehicle.h"

namespace {

// Fills the fields that player and rival records share, so Car has to derive from RaceCarState.
// The car must not be null.
template <class Car>
Car CarFields(engine::GameObject* car) {
    Car c;
    c.name = car->name;
    const engine::Vector3 at = car->transform()->position();
    c.x = at.x;
    c.y = at.y;
    c.z = at.z;
    // Without a Vehicle both optionals stay empty, which keeps "no drive data" distinct from speed
    // 0 in neutral.
    if (auto* v = car->GetComponent<Vehicle>()) {
        c.kmh = v->KMh;
        c.gear = v->currentGear;
    }
    return c;
}

// Finds a car's bar by comparing object pointers, since names may repeat. It searches the panel
// rather than the level's enemyProgressBars, because a rival's bar is erased from that list on
// finishing and its flag would be lost.
const ProgressBarHandle* BarOf(const engine::GameObject* car) {
    if (!ProgressPanel::instance) return nullptr;
    for (auto* bar : ProgressPanel::instance->GetComponentsInChildren<ProgressBarHandle>(true))
        if (bar->carTransform && bar->carTransform->gameObject() == car) return bar;
    return nullptr;
}

}  // namespace

std::optional<std::string> RaceAutomation::GameStateName() {
    if (!LevelManager::instance) return std::nullopt;
    // The leading :: is needed: inside this member the plain name would find the member itself.
    return std::string(::GameStateName(LevelManager::gameState));
}

RaceState RaceAutomation::State() {
    RaceState s;
    s.level = GameManager::Level();
    s.dragLevel = GameManager::DragLevel();
    s.bonusLevel = GameManager::BonusLevel();
    s.onTheRunLevel = GameManager::OnTheRunLevel();
    s.eventLevel = GameManager::EventLevel();
    LevelManager* level = LevelManager::instance;
    // The level counters come from GameManager and are already filled; everything below needs the
    // loaded race.
    if (!level) return s;
    s.gameState = std::string(::GameStateName(LevelManager::gameState));
    if (level->player) {
        RacePlayerState p = CarFields<RacePlayerState>(level->player);
        if (auto* pl = level->player->GetComponent<Player>()) p.devir = pl->devir;
        // A negative index means no list entry, so the field stays missing.
        if (level->playerCarIndex >= 0) p.car = level->playerCarIndex;
        s.player = std::move(p);
    }
    for (engine::GameObject* rival : level->enemyList) {
        RaceRivalState r = CarFields<RaceRivalState>(rival);
        const ProgressBarHandle* bar = BarOf(rival);
        // A rival without a bar counts as not finished.
        r.finished = bar && bar->finished;
        s.rivals.push_back(std::move(r));
    }
    // Until the road exists finishZPos is not reported, so a reader cannot mistake its initial
    // value for a finish.
    if (level->roadHolder) s.finishZ = level->finishZPos;
    for (engine::GameObject* car : level->leaderboardList) s.leaderboard.push_back(car->name);
    s.environment = GameManager::selectedCountryIndex;
    // The sky is left out when there is no main camera or it has no sky material.
    if (const engine::Camera* camera = engine::Camera::main())
        if (auto sky = camera->skyMaterial()) s.sky = sky->name;
    return s;
}
