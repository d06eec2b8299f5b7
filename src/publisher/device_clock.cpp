/*
 * Forwards clock reads and changes to the engine's device clock, and formats moments as local or
 * UTC text.
 */
#include "publisher/device_clock.h"

#include <cstdio>
#include <ctime>

#include "engine/device/device.h"
#include "engine/device/local_time.h"

// One clock for the whole program: the engine's device clock, which the
// command line and the automation protocol set and move.
DeviceClock::TimePoint DeviceClock::Now() {
    return engine::Device::Now();
}
void DeviceClock::Set(TimePoint moment) {
    engine::Device::SetClock(moment);
}
bool DeviceClock::Advance(std::chrono::duration<double> seconds) {
    return engine::Device::AdvanceClock(seconds.count());
}
void DeviceClock::Reset() {
    engine::Device::UseRealClock();
}

std::string DeviceClock::FormatLocal(TimePoint moment) {
    return engine::LocalTime::Format(moment, ' ');
}

std::string DeviceClock::FormatUtc(TimePoint moment) {
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count();
    // Division truncates toward zero, so moments before 1970 need one second less: -250 ms gives 0
    // - 1 = -1, and the fraction below becomes (-250 + 1000) % 1000 = 750, printed as
    // 23:59:59.750.
    std::time_t t = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(((ms % 1000) + 1000) % 1000));
    return out;
}
