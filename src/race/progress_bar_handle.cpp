/*
 * Measures one car's z against the finish z and shows the ratio on a slider and the remaining
 * metres as text. Start picks the colour and fills the labels; Update then refreshes them each
 * frame while the game state is Normal. The first time the ratio reaches 1, Update hands over to
 * FinishCheck, which enters the car on the leaderboard and then either stops a rival or starts the
 * player's finish.
 */
#include "race/progress_bar_handle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "race/car_context.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/vehicle.h"

engine::Color ProgressBarHandle::Legible(engine::Color random) {
    float h, s, v;
    engine::Color::RGBToHSV(random, h, s, v);
    // Saturation 0..1 is squeezed into 0.45..0.95 and value into 0.8..1.0, so no draw comes out
    // grey or dark.
    engine::Color c = engine::Color::HSVToRGB(h, 0.45f + 0.5f * s, 0.8f + 0.2f * v);
    // Blues and purples stay dark at full value: lighten them towards white.
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    if (luma < kMinLuma) {
        // White has luma 1, so blending by t lands exactly on kMinLuma: luma 0.19 gives t = 0.36 /
        // 0.81 = 0.444, and 0.19 + 0.81 * 0.444 = 0.55. The divisor stays above 0.45 because luma
        // is below kMinLuma here.
        const float t = (kMinLuma - luma) / (1.0f - luma);
        c = {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, 1.0f};
    }
    return c;
}

std::string ProgressBarHandle::DistanceText(float metresLeft, bool finished) {
    if (finished) return kFinishedText;
    // 12.3 reads "13 m", so "0 m" appears only at or past the line.
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, metresLeft)))) + " m";
}

void ProgressBarHandle::Start() {
    color = isEnemy ? Legible(engine::Random::ColorHSV(0, 1, 0, 1, 0, 1)) : PlayerColor();
    if (mySlider && mySlider->fillRect()) {
        if (auto* fill = mySlider->fillRect()->gameObject()->GetComponent<engine::Image>())
            fill->color = color;
    }
    if (marker) marker->color = color;
    if (nameText) {
        nameText->color = color;
        if (!isEnemy)
            nameText->text = kPlayerName;
        else if (carTransform)
            nameText->text = carTransform->gameObject()->name;
    }
    // Must precede the distance label below, which subtracts from targetZPos.
    if (LevelManager::instance) targetZPos = LevelManager::instance->finishZPos;
    if (distanceText) {
        distanceText->color = color;
        const float z = carTransform ? carTransform->position().z : 0.0f;
        distanceText->text = DistanceText(targetZPos - z, false);
    }
}

void ProgressBarHandle::Update() {
    // The player's bar follows whichever car is the player's now (the shop swaps it in place).
    if (!isEnemy && LevelManager::instance && LevelManager::instance->player)
        carTransform = LevelManager::instance->player->transform();
    if (LevelManager::gameState != GameState::Normal || !carTransform) return;
    // Start may have run before the finish was placed; the value is fetched again until it is
    // positive.
    if (targetZPos <= 0.0f && LevelManager::instance)
        targetZPos = LevelManager::instance->finishZPos;
    if (targetZPos <= 0.0f) return;  // no finish placed: nothing to measure against
    currentZPos = carTransform->position().z;
    // With the finish at 400 and the car at 100 this is 0.25, and the label reads "300 m". The
    // ratio is not clamped here.
    value = currentZPos / targetZPos;
    if (mySlider) mySlider->SetValue(value);
    // Runs before the label is written, so the label turns to kFinishedText in the same frame.
    if (value >= 1.0f && !finished) FinishCheck();
    if (distanceText) distanceText->text = DistanceText(targetZPos - currentZPos, finished);
}

void ProgressBarHandle::FinishCheck() {
    // Update tests this flag, which keeps the car from joining the leaderboard again on the next
    // frame.
    finished = true;
    LevelManager* level = LevelManager::instance;
    engine::GameObject* car = carTransform ? carTransform->gameObject() : nullptr;
    if (level && car) level->AddToLeaderboard(car);
    if (isEnemy) {
        // The bar leaves the level's list of rivals still racing, but the object and its finished
        // flag remain.
        if (level) std::erase(level->enemyProgressBars, this);
        if (Vehicle* v = car ? car->GetComponent<Vehicle>() : nullptr) v->CarEngineCloser(false);
        return;
    }
    // A bar without a car falls back on the global player; a car without a Player component ends
    // the handling here.
    Player* player = car ? car->GetComponent<Player>() : Player::instance;
    if (!player) return;
    if (InEventScene())
        player->EventFinishFunc();
    else
        player->FinishFunc();
    if (player->vehicle) player->finishSpeed = static_cast<int>(player->vehicle->KMh);
}
