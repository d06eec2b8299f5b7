/*
 * Copies the rival tuning lists out of one JSON object; the reader's overloads cover both float
 * and int lists, and lengths and ranges are left to the later validation.
 */
#include "content/enemy_asset_create.h"

#include "content/json_reader.h"

namespace content {

void ReadEnemyAssetCreate(JsonReader& r, EnemyAssetCreate& data) {
    r.Read("gearDelayTime", data.gearDelayTime);
    r.Read("speedOfGear", data.speedOfGear);
    r.Read("engineTorque", data.engineTorque);
    r.Read("numberOfGear", data.numberOfGear);
    r.Read("eventGearDelayTime", data.eventGearDelayTime);
    r.Read("eventSpeedOfGear", data.eventSpeedOfGear);
    r.Read("eventEngineTorque", data.eventEngineTorque);
    r.Read("eventNumberOfGear", data.eventNumberOfGear);
}

}  // namespace content
