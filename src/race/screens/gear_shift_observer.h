#pragma once
// For observers of the player's shifts (telemetry).
#include <optional>

class GearShiftObserver {
  public:
    virtual ~GearShiftObserver() = default;
    // The player asked to go from `fromGear` to `toGear` (a slot tap, a key,
    // the bots' shift); `green` is how the gate judged it against the green
    // zone, empty when it judged nothing (neutral, before the start, the rule off).
    virtual void GearRequested(int fromGear, int toGear, std::optional<bool> green) = 0;
};
