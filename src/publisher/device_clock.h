#pragma once
// The device's wall clock as the game's publisher code sees it: the engine's
// device clock (engine/device), which `--clock` and the automation `clock`
// command set and move; plus the time formats the publisher records.
#include <chrono>
#include <functional>
#include <string>

class DeviceClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // Fixes the clock at `moment`; from then on only Advance moves it.
    static void Set(TimePoint moment);
    // False, the clock unchanged, when the move is refused (see engine::Device).
    static bool Advance(std::chrono::duration<double> seconds);
    // Back to the real clock.
    static void Reset();

    // "yyyy-MM-dd HH:mm:ss" in local time (engine::LocalTime reads it back).
    static std::string FormatLocal(TimePoint moment);
    // "2021-03-01T12:00:00.250Z".
    static std::string FormatUtc(TimePoint moment);
};
