#include "race/progress_bar_handle.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "race/car_context.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/vehicle.h"

void ProgressBarHandle::Start() {
    if (isEnemy && mySlider && mySlider->fillRect()) {
        if (auto* fill = mySlider->fillRect()->gameObject()->GetComponent<engine::Image>())
            fill->color = engine::Random::ColorHSV(0, 1, 0, 1, 0, 1);
    }
    if (LevelManager::instance) targetZPos = LevelManager::instance->finishZPos;
}

void ProgressBarHandle::Update() {
    // The player's bar follows whichever car is the player's now (the shop swaps it in place).
    if (!isEnemy && LevelManager::instance && LevelManager::instance->player)
        carTransform = LevelManager::instance->player->transform();
    if (LevelManager::gameState != GameState::Normal || !carTransform) return;
    if (targetZPos <= 0.0f && LevelManager::instance)
        targetZPos = LevelManager::instance->finishZPos;
    if (targetZPos <= 0.0f) return;  // no finish placed: nothing to measure against
    currentZPos = carTransform->position().z;
    value = currentZPos / targetZPos;
    if (mySlider) mySlider->SetValue(value);
    if (value >= 1.0f && !finished) FinishCheck();
}

void ProgressBarHandle::FinishCheck() {
    finished = true;
    LevelManager* level = LevelManager::instance;
    engine::GameObject* car = carTransform ? carTransform->gameObject() : nullptr;
    if (level && car) level->AddToLeaderboard(car);
    if (isEnemy) {
        if (level) std::erase(level->enemyProgressBars, this);
        if (Vehicle* v = car ? car->GetComponent<Vehicle>() : nullptr) v->CarEngineCloser(false);
        return;
    }
    Player* player = car ? car->GetComponent<Player>() : Player::instance;
    if (!player) return;
    if (InEventScene())
        player->EventFinishFunc();
    else
        player->FinishFunc();
    if (player->vehicle) player->finishSpeed = static_cast<int>(player->vehicle->KMh);
}
