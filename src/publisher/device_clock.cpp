#include "publisher/device_clock.h"

#include <cstdio>
#include <ctime>

#include "engine/device/device.h"

// One clock for the whole program: the engine's device clock, which the
// command line and the automation protocol set and move.
DeviceClock::TimePoint DeviceClock::Now() { return engine::Device::Now(); }
void DeviceClock::Set(TimePoint moment) { engine::Device::SetClock(moment); }
void DeviceClock::Advance(std::chrono::duration<double> seconds) { engine::Device::AdvanceClock(seconds.count()); }
void DeviceClock::Reset() { engine::Device::UseRealClock(); }

std::optional<DeviceClock::TimePoint> DeviceClock::ParseLocal(std::string_view text) {
    int y, mo, d, h, mi, sec;
    char sep;
    char tail;
    std::string s(text);
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%c", &y, &mo, &d, &sep, &h, &mi, &sec,
                    &tail) != 7)
        return std::nullopt;
    if ((sep != 'T' && sep != ' ') || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 ||
        sec > 60 || h < 0 || mi < 0 || sec < 0)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = sec;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == -1 || tm.tm_mday != d || tm.tm_mon != mo - 1)
        return std::nullopt;  // 31 April and the like
    return std::chrono::system_clock::from_time_t(t);
}

std::string DeviceClock::FormatLocal(TimePoint moment) {
    std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

std::string DeviceClock::FormatUtc(TimePoint moment) {
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count();
    std::time_t t = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(((ms % 1000) + 1000) % 1000));
    return out;
}
