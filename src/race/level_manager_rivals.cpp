// LevelManager: how the rivals are tuned for a level, and how the player's
// car is tuned by its class. The rest of the controller is in level_manager.cpp
// and level_manager_enemies.cpp.
#include <algorithm>

#include "content/content_indexing.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "race/car_context.h"
#include "race/level_manager.h"
#include "race/vehicle.h"

using engine::Log;

namespace {

// A missing car and a car without a Vehicle both end in a logged error and null, so callers need
// just one test.
Vehicle* VehicleOf(engine::GameObject* car, const char* what) {
    Vehicle* v = car ? car->GetComponent<Vehicle>() : nullptr;
    if (!v)
        Log::Error("RACE", "{}: {} has no Vehicle", what, car ? car->name : std::string("no car"));
    return v;
}

template <class T>
bool HasRow(const std::vector<T>& column, int row) {
    // A negative row is refused too. The columns are separate vectors, so a row must be tested in
    // each one it is read from.
    return row >= 0 && row < static_cast<int>(column.size());
}

}  // namespace

// The checks come before the first write, so a rival that fails one keeps its old tuning whole.
// Further down the player's Vehicle is read, so the player's own tuning has to be in place for the
// rival to copy it.
void LevelManager::EnemyDataSenqronizer(engine::GameObject* enemy, bool /*isBoss*/) {
    Vehicle* v = VehicleOf(enemy, "EnemyDataSenqronizer");
    if (!v) return;
    if (!enemyData) {
        Log::Error(
            "RACE",
            "EnemyDataSenqronizer: the rival data (\"Scriptables/EnemyData\") is not loaded");
        return;
    }
    const RemoteConfigManager& rc = CarRemote();
    const int level = GameManager::Level();
    const int row = content::RivalDataRow(level);
    const content::EnemyAssetCreate& data = *enemyData;
    if (!HasRow(data.gearDelayTime, row) || !HasRow(data.speedOfGear, row) ||
        !HasRow(data.engineTorque, row) || !HasRow(data.numberOfGear, row)) {
        Log::Error("RACE", "EnemyData has no row {} for level {}: the rival keeps its own tuning",
                   row, level);
        return;
    }
    const float k = GetEnemyDataCoefficient();
    TorqueAdjustmentClassFree& t = v->_vehicleTorque;
    levelIndex = row;
    v->gearDelayTime = data.gearDelayTime[row];
    // The coefficient scales the table value but not the level bonus. At level 40 the bonus is 0.5
    // here and 0.8 on the torque below; the caps are reached at level 128 and level 110.
    t.speedOfGear =
        data.speedOfGear[row] * k + std::clamp(0.0125f * static_cast<float>(level), 0.0f, 1.6f);
    t.engineTorque =
        data.engineTorque[row] * k + std::clamp(0.02f * static_cast<float>(level), 0.0f, 2.2f);
    t.numberOfGears = data.numberOfGear[row];
    t.maxVelocityKMh = 130;

    Vehicle* playerVehicle = player ? player->GetComponent<Vehicle>() : nullptr;
    // This choice shuts out the copy below even when there is no player Vehicle to read, in which
    // case the slots stay as they were. Five gear-speed upgrades add 0.1 to the player's
    // SpeedOfGear, and that one sum goes into every slot.
    if (rc.newCustomizationenemyact && CustomizationEnemy() != 0) {
        if (playerVehicle)
            t.manualAdjustmentOfTorques.fill(
                playerVehicle->SpeedOfGear +
                0.02f * static_cast<float>(GameManager::SpeedOfGearUpgrade()));
    } else if (rc.playerCustomization && playerVehicle) {
        // A rival keeps nine tenths of the player's gear-up speed, gear by gear.
        for (int i = 0; i < kGearSlots; ++i)
            t.manualAdjustmentOfTorques[i] =
                0.9f * playerVehicle->_vehicleTorque.manualAdjustmentOfTorques[i];
    }
    // Last, because it overwrites the gear count, top speed, engine torque and gear slots set
    // above.
    if (rc.hardEnemy) HardEnemy(enemy, 3.0f);
}

float LevelManager::GetEnemyDataCoefficient() const {
    return CarRemote().EnemyPowerCoefficient(GameManager::Level());
}

void LevelManager::HardEnemy(engine::GameObject* enemy, float enginetorq) {
    Vehicle* v = VehicleOf(enemy, "HardEnemy");
    if (!v) return;
    // The mass goes into the settings and into the live body, if there is one, so that the two
    // agree.
    v->_vehicleSettings.vehicleMass = 2000;
    if (v->ms_Rigidbody) v->ms_Rigidbody->SetMass(2000.0f);
    v->_vehicleTorque.numberOfGears = 6;
    v->_vehicleTorque.maxVelocityKMh = 160;
    v->timeAutoGear = 1.0f;
    v->_vehicleTorque.engineTorque = enginetorq;
    v->_vehicleTorque.manualAdjustmentOfTorques.fill(2.0f);
}

int LevelManager::CustomizationEnemy() const {
    return CarRemote().EnemyValuesByPlayer(GameManager::Level());
}

int LevelManager::ExpectLevelCustomization() const {
    return CarRemote().CustomizationExcluded(GameManager::Level());
}

// A player with none of the three tags keeps its slots. VehicleOf also rules out a null player,
// which the tag tests rely on.
void LevelManager::VehicleCustomization() {
    Vehicle* v = VehicleOf(player, "VehicleCustomization");
    if (!v) return;
    const RemoteConfigManager& rc = CarRemote();
    if (player->CompareTag("PlayerFirst"))
        v->_vehicleTorque.manualAdjustmentOfTorques.fill(rc.firstPlayerGearupSpeed);
    else if (player->CompareTag("PlayerMid"))
        v->_vehicleTorque.manualAdjustmentOfTorques.fill(rc.midPlayerGearupSpeed);
    else if (player->CompareTag("PlayerBoss"))
        v->_vehicleTorque.manualAdjustmentOfTorques.fill(rc.bossPlayerGearupSpeed);
}

// Null entries and cars without a Vehicle are passed over.
void LevelManager::EnemyStop() {
    for (engine::GameObject* enemy : enemyList)
        if (Vehicle* v = enemy ? enemy->GetComponent<Vehicle>() : nullptr)
            v->CarEngineCloser(false);
}

// Looked up by the chase mode's own level counter, not by the normal level.
int LevelManager::EnemyPower() const {
    return CarRemote().ChallengeEnemyPower(GameManager::OnTheRunLevel());
}
