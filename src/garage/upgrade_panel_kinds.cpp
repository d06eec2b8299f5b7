// The upgrade panel's per-kind lookups: the profile level, the price from
// the panel's copies of the tuning table, the press counter and the ad-offer
// flag of each UpgradeKind.
#include "core/game_manager.h"
#include "engine/ui/button.h"
#include "garage/upgrade_panel.h"

namespace {

// The enum value is used directly as an array position, so the enumerators must run from 0 without
// gaps and stay below kUpgradeKindCount.
int Index(UpgradeKind kind) {
    return static_cast<int>(kind);
}

}  // namespace

// Reads GameManager on each call and keeps no copy in the panel, so a level stored through
// SetLevelOf is what the next Price call works from.
int UpgradePanel::LevelOf(UpgradeKind kind) {
    switch (kind) {
        case UpgradeKind::Engine:
            return GameManager::EngineUpgrade();
        case UpgradeKind::Transmission:
            return GameManager::TransmissionUpgrade();
        case UpgradeKind::Cooler:
            return GameManager::CoolerUpgrade();
        case UpgradeKind::Brake:
            return GameManager::BrakeUpgrade();
        case UpgradeKind::Acceleration:
            return GameManager::AccelerationUpgrade();
        case UpgradeKind::SpeedOfGear:
            return GameManager::SpeedOfGearUpgrade();
        case UpgradeKind::Nitro:
            return GameManager::NitroUpgrade();
    }
    // Reached only by a value outside the seven cases. With no default label, compilers that check
    // enum switches can point out a newly added kind here.
    return 0;
}

// Stores the level as given, with no clamp to the kind's maximum, so the caller has to check that
// first. It refreshes no tile and pushes no effect into the car either.
void UpgradePanel::SetLevelOf(UpgradeKind kind, int level) {
    switch (kind) {
        case UpgradeKind::Engine:
            GameManager::SetEngineUpgrade(level);
            return;
        case UpgradeKind::Transmission:
            GameManager::SetTransmissionUpgrade(level);
            return;
        case UpgradeKind::Cooler:
            GameManager::SetCoolerUpgrade(level);
            return;
        case UpgradeKind::Brake:
            GameManager::SetBrakeUpgrade(level);
            return;
        case UpgradeKind::Acceleration:
            GameManager::SetAccelerationUpgrade(level);
            return;
        case UpgradeKind::SpeedOfGear:
            GameManager::SetSpeedOfGearUpgrade(level);
            return;
        case UpgradeKind::Nitro:
            GameManager::SetNitroUpgrade(level);
            return;
    }
}

// Combines the panel's copied base and coefficient with the level held at the moment of the call.
// With the default members, Engine at level 3 passes 50, 40 and 3. Once the level is raised, the
// same call prices the following step, so a purchase must take its price before it calls
// SetLevelOf. The maximum level is not considered here.
int UpgradePanel::Price(UpgradeKind kind) const {
    const int level = LevelOf(kind);
    switch (kind) {
        case UpgradeKind::Engine:
            return upgrade_rules::Price(baseOfSpeedCost, coefficientOfSpeedCost, level);
        case UpgradeKind::Transmission:
            return upgrade_rules::Price(baseOfTransmissionCost, coefficientOfTransmissionCost,
                                        level);
        case UpgradeKind::Cooler:
            return upgrade_rules::Price(baseOfCoolerCost, coefficientOfCoolerCost, level);
        case UpgradeKind::Brake:
            return upgrade_rules::Price(baseOfBrakeCost, coefficentOfBrakeCost, level);
        case UpgradeKind::Acceleration:
            return upgrade_rules::Price(baseOfAccelerationCost, coefficentOfAccelerationCost,
                                        level);
        case UpgradeKind::SpeedOfGear:
            return upgrade_rules::Price(baseOfspeedOfGearCost, coefficientOfSpeedOfGearCost, level);
        case UpgradeKind::Nitro:
            return upgrade_rules::Price(baseOfNitroCost, coefficientOfNitroCost, level);
    }
    return 0;
}

// Returns a reference into the panel, so a caller can count a press in place. It must not be kept
// longer than the panel lives.
int& UpgradePanel::UpgradeInScene(UpgradeKind kind) {
    switch (kind) {
        case UpgradeKind::Engine:
            return engineUpgradeInScene;
        case UpgradeKind::Transmission:
            return transmissionUpgradeInScene;
        case UpgradeKind::Cooler:
            return coolerUpgradeInScene;
        case UpgradeKind::Brake:
            return brakeUpgradeInScene;
        case UpgradeKind::Acceleration:
            return accelerationUpgradeInScene;
        case UpgradeKind::SpeedOfGear:
            return speedOfGearUpgradeInScene;
        case UpgradeKind::Nitro:
            // Nitro leaves the switch for the final return, which gives the reference something to
            // bind to on every path. A new kind needs its own case, or it would share nitro's
            // counter.
            break;
    }
    return nitroUpgradeInScene;
}

// Also a writable reference, so the same lookup both tests and switches the offer. The final
// return serves nitro here too.
bool& UpgradePanel::FuncAds(UpgradeKind kind) {
    switch (kind) {
        case UpgradeKind::Engine:
            return isEngineFuncAds;
        case UpgradeKind::Transmission:
            return isTransmissionFuncAds;
        case UpgradeKind::Cooler:
            return isCoolerFuncAds;
        case UpgradeKind::Brake:
            return isBrakeFuncAds;
        case UpgradeKind::Acceleration:
            return isAccelerationFuncAds;
        case UpgradeKind::SpeedOfGear:
            return isSpeedOfGearFuncAds;
        case UpgradeKind::Nitro:
            break;
    }
    return isNitroFuncAds;
}

// The button slots start out null, so a layout without this kind's tile yields nullptr, and
// callers must allow for that.
engine::GameObject* UpgradePanel::TileObject(UpgradeKind kind) const {
    engine::Button* button = upgradeButtons[Index(kind)];
    return button ? button->gameObject() : nullptr;
}
