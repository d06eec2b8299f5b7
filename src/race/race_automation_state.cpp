// RaceAutomation: the race's fields of the `state` answer and the game
// state name. (The `shift` command is in race_automation.cpp.)
#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/progress_bar_handle.h"
#include "race/progress_panel.h"
#include "race/race_automation.h"
#include "race/vehicle.h"

using Json = nlohmann::ordered_json;

namespace {

Json CarFields(engine::GameObject* car) {
    Json j{{"name", car->name},
           {"kmh", nullptr},
           {"gear", nullptr},
           {"x", car->transform()->position().x},
           {"y", car->transform()->position().y},
           {"z", car->transform()->position().z}};
    if (auto* v = car->GetComponent<Vehicle>()) {
        j["kmh"] = v->KMh;
        j["gear"] = v->currentGear;
    }
    return j;
}

const ProgressBarHandle* BarOf(const engine::GameObject* car) {
    if (!ProgressPanel::instance) return nullptr;
    for (auto* bar : ProgressPanel::instance->GetComponentsInChildren<ProgressBarHandle>(true))
        if (bar->carTransform && bar->carTransform->gameObject() == car) return bar;
    return nullptr;
}

}  // namespace

std::optional<std::string> RaceAutomation::GameStateName() {
    if (!LevelManager::instance) return std::nullopt;
    return std::string(::GameStateName(LevelManager::gameState));
}

Json RaceAutomation::State() {
    LevelManager* level = LevelManager::instance;
    Json s{{"gameState", nullptr},
           {"level", GameManager::Level()},
           {"dragLevel", GameManager::DragLevel()},
           {"bonusLevel", GameManager::BonusLevel()},
           {"onTheRunLevel", GameManager::OnTheRunLevel()},
           {"eventLevel", GameManager::EventLevel()},
           {"player", nullptr},
           {"rivals", Json::array()},
           {"finishZ", nullptr},
           {"leaderboard", Json::array()}};
    if (!level) return s;
    s["gameState"] = std::string(::GameStateName(LevelManager::gameState));
    if (level->player) {
        Json p = CarFields(level->player);
        p["devir"] = nullptr;
        if (auto* pl = level->player->GetComponent<Player>()) p["devir"] = pl->devir;
        s["player"] = std::move(p);
    }
    for (engine::GameObject* rival : level->enemyList) {
        Json r = CarFields(rival);
        const ProgressBarHandle* bar = BarOf(rival);
        r["finished"] = bar && bar->finished;
        s["rivals"].push_back(std::move(r));
    }
    if (level->roadHolder) s["finishZ"] = level->finishZPos;
    for (engine::GameObject* car : level->leaderboardList) s["leaderboard"].push_back(car->name);
    return s;
}
