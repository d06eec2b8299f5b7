#pragma once
// The rival data asset ("Scriptables/EnemyData"): per-level tuning of the
// rival cars, one row per level row (see RivalDataRow), and the four rows of
// the event rival (see EventRow).
#include <vector>

namespace content {

class JsonReader;

struct EnemyAssetCreate {
    std::vector<float> gearDelayTime;  // s before an automatic shift from gear 3 up
    std::vector<float> speedOfGear;    // base gear speed, before the level's coefficient
    std::vector<float> engineTorque;   // base torque, before the level's coefficient
    std::vector<int> numberOfGear;     // gears, 1..12
    std::vector<float> eventGearDelayTime;
    std::vector<float> eventSpeedOfGear;
    std::vector<float> eventEngineTorque;
    std::vector<int> eventNumberOfGear;
};

void ReadEnemyAssetCreate(JsonReader& reader, EnemyAssetCreate& data);

}  // namespace content
