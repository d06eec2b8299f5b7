// Texts the game reads back from the profile and the remote values: the
// ad-free zone's end moment, the reminders' "first_push_date" and their
// times and texts, the event dates, the device clock's local times.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/remote_config_manager.h"
#include "engine/device/local_time.h"
#include "fuzz_check.h"
#include "services/push_notification_manager.h"
#include "services/time_debug.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The zone's end: what it writes it reads back the same.
    const auto end = TimeDebug::ParseMoment(text);
    if (end != TimeDebug::ParseMoment("")) FUZZ_CHECK(TimeDebug::FormatMoment(end) == text);

    if (const auto first = PushNotificationManager::UnpackMoment(text))
        FUZZ_CHECK(PushNotificationManager::UnpackMoment(
                       PushNotificationManager::PackMoment(*first)) == first);
    if (const auto time = PushNotificationManager::ParseTime(text))
        FUZZ_CHECK(time->first >= 0 && time->first <= 23 && time->second >= 0 &&
                   time->second <= 59);
    std::string joined;
    const auto parts = PushNotificationManager::SplitTexts(text);
    for (size_t i = 0; i < parts.size(); ++i) joined += (i ? "<SPLIT>" : "") + parts[i];
    FUZZ_CHECK(joined == text);

    for (char separator : {'T', ' '}) {
        if (const auto moment = engine::LocalTime::Parse(text, nullptr, separator)) {
            FUZZ_CHECK(engine::LocalTime::InRange(*moment));
            FUZZ_CHECK(engine::LocalTime::Format(*moment, separator) == text);
        }
    }
    (void)RemoteConfigManager::ParseEventDate(text);
    return 0;
}
