/*
 * Drops at most one chest key for the level. Awake loads the level data, and Start goes through
 * the level rule, the lane and the road list before it picks a point. A failed load leaves
 * levelObject null, which Start takes as its sign to do nothing.
 */
#include "controls/hazards/chest_spawner.h"

#include "controls/hazards/pickup_drop.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/resources/resources.h"
#include "race/car_context.h"
#include "race/race_content.h"
#include "race/race_modes.h"

void chestSpawner::Awake() {
    try {
        levelObject =
            engine::Resources::Load<content::LevelAssetCreate>(RaceContent::kLevelDataPath);
    } catch (const engine::ResourceError& e) {
        engine::Log::Error("HAZARDS", "chestSpawner on '{}' drops no key: {}", name(), e.what());
    }
}

bool chestSpawner::KeyLevel(int level, bool chestActivation, int chestLevelFrequency,
                            bool bonusLevel, bool chaseMode) {
    if (!chestActivation || level <= 0 || bonusLevel || chaseMode) return false;
    // The zero test avoids a division by zero. With a frequency of 5, level 10 leaves 0 and gets a
    // key, while level 7 leaves 2 and gets none.
    const int remainder = chestLevelFrequency == 0 ? level : level % chestLevelFrequency;
    return remainder == 0;
}

void chestSpawner::Start() {
    if (!levelObject) return;
    const int level = GameManager::Level();
    if (!KeyLevel(level, CarRemote().chestActivation, CarRemote().chestLevelFrequency,
                  RaceModes::BonusActivation, RaceModes::OnTheRunActive))
        return;
    if (!PickupDrop::OnPlayerLane(PickupDrop::RoadOf(transform()), levelObject->firstRoadPos))
        return;
    const auto& roads = levelObject->roadPrefabs;
    // Guards the index level - 1 below; KeyLevel has already refused levels of 0 and less.
    if (level > static_cast<int>(roads.size())) {
        engine::Log::Error("HAZARDS",
                           "LevelData.roadPrefabs has {} road pieces, the chest key of level {} "
                           "needs entry {}",
                           roads.size(), level, level - 1);
        return;
    }
    const float depth = PickupDrop::RoadBoundsSize(roads[level - 1]).z;
    // A road 200 m deep gives a point between 100 and 200 m.
    const float z = engine::Random::Range(0.5f * depth, depth);
    Ky = PickupDrop::Drop(Key, {0.0f, 100.0f, z});
}
