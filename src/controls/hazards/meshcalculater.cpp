/*
 * Drops one key over the start of the road piece this object belongs to. Awake loads the level
 * data, which Start needs for the first road position in its lane check; without it Start does
 * nothing.
 */
#include "controls/hazards/meshcalculater.h"

#include "controls/hazards/pickup_drop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/resources/resources.h"
#include "race/race_content.h"

void meshcalculater::Awake() {
    try {
        levelObject =
            engine::Resources::Load<content::LevelAssetCreate>(RaceContent::kLevelDataPath);
    } catch (const engine::ResourceError& e) {
        engine::Log::Error("HAZARDS", "meshcalculater on '{}' drops no key: {}", name(), e.what());
    }
}

void meshcalculater::Start() {
    if (!levelObject) return;
    engine::Transform* road = PickupDrop::RoadOf(transform());
    if (!PickupDrop::OnPlayerLane(road, levelObject->firstRoadPos)) return;
    const engine::Vector3 size = PickupDrop::RoadBoundsSize(road);
    engine::Log::Info("HAZARDS", "road piece '{}' bounds {} x {} x {}", road->gameObject()->name,
                      size.x, size.y, size.z);
    // The depth is measured on the piece itself: 200 m gives a point between 0 and 50 m.
    const float z = engine::Random::Range(0.0f, 0.25f * size.z);
    Ky = PickupDrop::Drop(Key, {0.0f, 60.0f, z});
}
