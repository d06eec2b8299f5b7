/*
 * Scatters a fixed number of coins along a road piece. Awake loads the level data, which supplies
 * both the coin and the position for the lane check, so Start drops nothing without it.
 */
#include "controls/hazards/money_spawner.h"

#include "controls/hazards/pickup_drop.h"
#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/resources/resources.h"
#include "race/race_content.h"

void moneySpawner::Awake() {
    try {
        levelObject =
            engine::Resources::Load<content::LevelAssetCreate>(RaceContent::kLevelDataPath);
    } catch (const engine::ResourceError& e) {
        engine::Log::Error("HAZARDS", "moneySpawner on '{}' drops no coins: {}", name(), e.what());
    }
}

void moneySpawner::Start() {
    if (!levelObject || GameManager::Level() < 1) return;
    engine::Transform* road = PickupDrop::RoadOf(transform());
    if (!PickupDrop::OnPlayerLane(road, levelObject->firstRoadPos)) return;
    const float depth = PickupDrop::RoadBoundsSize(road).z;
    for (int i = 0; i < kCoins; ++i) {
        // Drawn anew for each coin with no spacing rule, so two coins can land close together.
        const float z = engine::Random::Range(10.0f, depth);
        PickupDrop::Drop(levelObject->MoneyPrefab, {0.0f, 70.0f, z});
    }
}
