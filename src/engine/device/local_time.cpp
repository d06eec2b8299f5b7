/*
 * Turns local date-and-time texts into clock moments and back, and keeps moments inside the
 * supported years. Parse checks the shape, then each field's range, and lets mktime apply the time
 * zone, comparing the result with the input to catch times that do not exist. Moved and InRange
 * measure against the UTC bounds that EndOfRangeSeconds works out at compile time. Format writes
 * the same layout Parse reads.
 */
#include "engine/device/local_time.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace engine {

namespace {

// Checks each character before converting, because from_chars alone would accept a minus sign or
// stop early at a non-digit: "-1" and "1x" both fail here.
bool ReadNumber(std::string_view text, size_t at, size_t digits, int& out) {
    if (at + digits > text.size()) return false;
    for (size_t i = at; i < at + digits; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return std::from_chars(text.data() + at, text.data() + at + digits, out).ec == std::errc();
}

// `month` indexes the table, so it must already be in 1..12; Parse tests the month before it asks
// for the days.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year through the 400 rule, 2100 is not, and 2024 is by the first half.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<LocalTime::TimePoint> LocalTime::Parse(std::string_view text, std::string* error,
                                                     char separator) {
    // The refusals below share this exit, so each message starts with the offending text; a null
    // `error` just drops the message.
    auto fail = [&](std::string why) -> std::optional<TimePoint> {
        if (error) *error = fmt::format("'{}': {}", text, why);
        return std::nullopt;
    };
    int year, month, day, hour, minute, second;
    // The length test must stay first: it makes the fixed positions after it valid to index. The
    // six numbers are set only if the whole chain succeeds, so they must not be read before the
    // `shaped` check.
    bool shaped = text.size() == 19 && text[4] == '-' && text[7] == '-' && text[10] == separator &&
                  text[13] == ':' && text[16] == ':' && ReadNumber(text, 0, 4, year) &&
                  ReadNumber(text, 5, 2, month) && ReadNumber(text, 8, 2, day) &&
                  ReadNumber(text, 11, 2, hour) && ReadNumber(text, 14, 2, minute) &&
                  ReadNumber(text, 17, 2, second);
    if (!shaped)
        return fail(fmt::format(
            "not of the form YYYY-MM-DD{0}HH:MM:SS (local time, such as 2021-03-01{0}12:00:00)",
            separator));
    if (year < kFirstYear) return fail(fmt::format("year {} is before {}", year, kFirstYear));
    if (year > kLastYear) return fail(fmt::format("year {} is after {}", year, kLastYear));
    if (month < 1 || month > 12) return fail(fmt::format("month {} is outside 1..12", month));
    if (day < 1 || day > DaysInMonth(year, month))
        return fail(fmt::format("day {} is outside 1..{} for {:04}-{:02}", day,
                                DaysInMonth(year, month), year, month));
    if (hour > 23) return fail(fmt::format("hour {} is outside 0..23", hour));
    if (minute > 59) return fail(fmt::format("minute {} is outside 0..59", minute));
    if (second > 59) return fail(fmt::format("second {} is outside 0..59", second));
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so 2021-03 is stored as 121 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // let the time zone decide whether summer time applies
    // mktime also rewrites `tm` to the normalised time, which the comparison below relies on.
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return fail("not a time this system can represent");
    // mktime moves a time the clocks skip (the hour summer time begins) on to one that exists.
    if (tm.tm_hour != hour || tm.tm_min != minute || tm.tm_mday != day)
        return fail("no such local time: the clocks skip it as summer time begins");
    return std::chrono::system_clock::from_time_t(t);
}

namespace {
// Seconds since 1970 of the first moment after kLastYear (UTC), by the civil calendar.
constexpr std::int64_t EndOfRangeSeconds() {
    // The whole years 1970..y, with the leap days among them.
    const int y = LocalTime::kLastYear;
    // For 2200: 365 * 231 = 84315 days, plus 58 fourth years, minus 3 centuries, plus 1 for the
    // year 2000, makes 84371 days, or 7289654400 seconds.
    const std::int64_t days =
        365LL * (y - 1969) + (y / 4 - 1969 / 4) - (y / 100 - 1969 / 100) + (y / 400 - 1969 / 400);
    return days * 86400;
}
// Changing kLastYear breaks this check on purpose; the expected number has to be worked out anew.
static_assert(EndOfRangeSeconds() == 7289654400LL, "1 January 2201 UTC");
}  // namespace

bool LocalTime::InRange(TimePoint moment) {
    const auto s =
        std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count();
    // The end is exclusive: it is the first second of the year after kLastYear.
    return s >= 0 && s < EndOfRangeSeconds();
}

std::optional<LocalTime::TimePoint> LocalTime::Moved(TimePoint moment, double seconds) {
    if (!std::isfinite(seconds)) return std::nullopt;
    // Compared in seconds first, so a huge move cannot overflow the clock's nanoseconds.
    const double since = std::chrono::duration<double>(moment.time_since_epoch()).count();
    const double to = since + seconds;
    // The last second of 2200 moved by 1 lands exactly on the end and is refused.
    if (!(to >= 0.0) || !(to < static_cast<double>(EndOfRangeSeconds()))) return std::nullopt;
    return moment +
           std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds));
}

std::string LocalTime::Format(TimePoint moment, char separator) {
    std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm tm{};
    localtime_r(&t, &tm);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", &tm);
    // The date fills positions 0 to 9 for a four-digit year, so position 10 is the space that the
    // separator replaces.
    out[10] = separator;
    return out;
}

}  // namespace engine
