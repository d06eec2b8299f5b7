#pragma once
// The device's wall clock as the game sees it: the system clock, moved by
// `--clock` and the automation `clock` command. A source can be put in
// front of it (the engine's device clock) so that every reader agrees.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class DeviceClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // From now on Now() runs on from `moment`.
    static void Set(TimePoint moment);
    static void Advance(std::chrono::duration<double> seconds);
    // Back to the plain system clock (and no source).
    static void Reset();
    // Replaces the clock by `source` (null: the system clock with the offset above).
    static void SetSource(std::function<TimePoint()> source);

    // "2021-03-01T12:00:00" or "2021-03-01 12:00:00", local time of the device.
    static std::optional<TimePoint> ParseLocal(std::string_view text);
    // "yyyy-MM-dd HH:mm:ss" in local time.
    static std::string FormatLocal(TimePoint moment);
    // "2021-03-01T12:00:00.250Z".
    static std::string FormatUtc(TimePoint moment);
};
