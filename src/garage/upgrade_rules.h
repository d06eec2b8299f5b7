#pragma once
// The arithmetic of the car upgrades, apart from any screen: prices, the
// maximum of each kind, the effects' values and the tiles' level captions.
// The float rules are written in single precision in the order the game has
// always computed them, so a caption or a maximum never moves by a rounding.
#include <string>

// The seven upgrade kinds. The value is the index into every per-tile array
// of the upgrade panel and the order of the tiles.
enum class UpgradeKind {
    Engine = 0,
    Transmission = 1,
    Cooler = 2,
    Brake = 3,
    Acceleration = 4,
    SpeedOfGear = 5,
    Nitro = 6,
};
inline constexpr int kUpgradeKindCount = 7;

namespace upgrade_rules {

inline constexpr float kEngineSpeedPerLevel = 0.014f;  // curve scale per engine level
inline constexpr float kSpeedOfGearStep = 0.06f;       // gear-change speed per level
inline constexpr float kNitroSecondsStep = 0.4f;       // nitro seconds per level
inline constexpr int kTransmissionMaxLevel = 3;        // eight gears
inline constexpr int kCoolerMaxLevel = 15;
inline constexpr int kPedalMaxLevel = 20;      // brake and acceleration
inline constexpr int kOldEngineMaxLevel = 20;  // the engine without the newer shop

// Coins for the next level: base + coefficient × level, 32-bit, no cap.
int Price(int base, int coefficient, int level);

// Speed units one engine level adds to the shop's top-speed stat (7 per level).
float EngineSpeedGain(int level);
// The engine is at its maximum: past the car's ceiling with the newer shop, level 20 without.
bool EngineAtMaximum(bool newShopPanel, float maxSpeed, float topSpeed, int level);
bool TransmissionAtMaximum(int level);
bool CoolerAtMaximum(int level);
bool BrakeAtMaximum(int level);
bool AccelerationAtMaximum(int level);
// Gear-change speed past its ceiling.
bool SpeedOfGearAtMaximum(float speedOfGear, float maxSpeedOfGear, int level);
// Nitro seconds past their ceiling; the shop's button also stops at the ceiling itself.
bool NitroAtMaximum(float nitroTime, float topNitroTime, int level, bool ceilingCounts);

// Throttle the engine level gives the car.
float EngineThrottle(int level);
// Rigid-body drag of the brake pedal: 0.3, plus one per full ten levels.
float BrakeForce(int level);
// Torque added by the acceleration level: one per full ten levels.
float AccelerationBonus(int level);
// Overheat seconds of the player car at cooler level n.
float CoolerBombSeconds(float baseSeconds, float amountPerLevel, int level);
// The cooler tile's percentage: the next level's extra time over the base, in
// whole percent (halves to even), raised to a multiple of 5.
int CoolerPercent(float amountPerLevel, int level, float baseSeconds);
// Nitro seconds the tile shows for `levels` levels.
float NitroSeconds(int levels);

// "N%": the caption of a level.
std::string LevelCaption(int number);
// "+S": the nitro caption, S in the shortest form that reads back as the same float.
std::string NitroCaption(float seconds);

}  // namespace upgrade_rules
