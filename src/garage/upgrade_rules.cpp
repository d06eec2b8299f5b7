/*
 * Computes upgrade prices, maximum tests, effect values and captions from the numbers passed in;
 * it keeps no state, so the functions can be called in any order. The tests come in two forms:
 * some compare the level with a fixed cap, others add the gain of all levels to the car's base
 * stat and compare the sum with the car's ceiling.
 */
#include "garage/upgrade_rules.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace upgrade_rules {

// The sum is formed in 64 bits, where it cannot overflow, and then cut to its low 32. Base 100,
// coefficient 50 and level 3 give 250; a sum of 2147483648 comes out as -2147483648.
int Price(int base, int coefficient, int level) {
    // Wraps like the 32-bit arithmetic it has always been, rather than being undefined.
    const int64_t wide = int64_t{base} + int64_t{coefficient} * int64_t{level};
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
}

// Two multiplications in this order: folding them into level × 7 could round differently and shift
// a ceiling test.
float EngineSpeedGain(int level) {
    const float perLevel = static_cast<float>(level) * kEngineSpeedPerLevel;
    return perLevel * 500.0f;
}

bool EngineAtMaximum(bool newShopPanel, float maxSpeed, float topSpeed, int level) {
    if (newShopPanel) return maxSpeed + EngineSpeedGain(level) > topSpeed;
    return level >= kOldEngineMaxLevel;
}

bool TransmissionAtMaximum(int level) {
    return level >= kTransmissionMaxLevel;
}

bool CoolerAtMaximum(int level) {
    return level >= kCoolerMaxLevel;
}

bool BrakeAtMaximum(int level) {
    return level >= kPedalMaxLevel;
}

bool AccelerationAtMaximum(int level) {
    return level >= kPedalMaxLevel;
}

bool SpeedOfGearAtMaximum(float speedOfGear, float maxSpeedOfGear, int level) {
    const float gain = static_cast<float>(level) * kSpeedOfGearStep;
    return speedOfGear + gain > maxSpeedOfGear;
}

// The flag matters only at equality: with base 3.0, ceiling 3.0 and level 0, true reports the
// maximum and false does not.
bool NitroAtMaximum(float nitroTime, float topNitroTime, int level, bool ceilingCounts) {
    const float seconds = nitroTime + static_cast<float>(level) * kNitroSecondsStep;
    return ceilingCounts ? seconds >= topNitroTime : seconds > topNitroTime;
}

float EngineThrottle(int level) {
    return static_cast<float>(level) * 0.01f + 0.8f;
}

// The division is on integers, so the drag moves in jumps: levels 10 to 19 all give 1.3.
float BrakeForce(int level) {
    return static_cast<float>(level / 10) + 0.3f;
}

float AccelerationBonus(int level) {
    return static_cast<float>(level / 10);
}

float CoolerBombSeconds(float baseSeconds, float amountPerLevel, int level) {
    return baseSeconds + amountPerLevel * static_cast<float>(level);
}

// Example: 0.3 per level, level 3, base 10 gives 1.2 / 10 = 12%, remainder 2, raised to 15. A zero
// base yields infinity or NaN, caught before the cast to int, which would be undefined. A negative
// percentage has no positive remainder and is not raised.
int CoolerPercent(float amountPerLevel, int level, float baseSeconds) {
    float p = amountPerLevel * static_cast<float>(level + 1);
    p = p / baseSeconds;
    p = p * 100.0f;
    if (!std::isfinite(p)) return 0;
    int percent = static_cast<int>(std::nearbyint(p));  // the default mode: halves to even
    const int remainder = percent % 5;
    if (remainder > 0) percent += 5 - remainder;
    return percent;
}

float NitroSeconds(int levels) {
    return static_cast<float>(levels) * kNitroSecondsStep;
}

std::string LevelCaption(int number) {
    return std::to_string(number) + "%";
}

// to_chars ignores the locale, so the decimal separator is a point in every language: 0.4 becomes
// "+0.4".
std::string NitroCaption(float seconds) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    if (error != std::errc()) return "+?";
    return "+" + std::string(buffer, end);
}

}  // namespace upgrade_rules
