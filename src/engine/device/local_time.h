#pragma once
// Date-and-time texts in the device's local time zone: the one reader and
// writer behind the device clock's `--clock` flag and automation command and
// behind dated values such as the remote event dates.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class LocalTime {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The years a device clock moment may fall in: the clock counts
    // nanoseconds in 64 bits, which run out in 2262, so later years would wrap.
    static constexpr int kFirstYear = 1970;
    static constexpr int kLastYear = 2200;

    // "YYYY-MM-DDTHH:MM:SS" exactly (with `separator` in place of the 'T' for
    // texts written "2021-02-27 19:00:00"): a real calendar date in
    // kFirstYear..kLastYear,
    // hours 0..23, minutes and seconds 0..59, a time that exists in the time
    // zone. Otherwise nothing, and `error` (when given) names the text and
    // what was expected, such as "'2021-02-29T12:00:00': day 29 is outside
    // 1..28 for 2021-02".
    static std::optional<TimePoint> Parse(std::string_view text, std::string* error = nullptr,
                                          char separator = 'T');
    // Whether `moment` lies in kFirstYear..kLastYear (UTC).
    static bool InRange(TimePoint moment);
    // `moment` moved by `seconds`, or nothing when the result would leave
    // that range (or `seconds` is not finite).
    static std::optional<TimePoint> Moved(TimePoint moment, double seconds);
    // `moment` in the form Parse reads (to the second, rounded down).
    static std::string Format(TimePoint moment, char separator = 'T');
};

}  // namespace engine
