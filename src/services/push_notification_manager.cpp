/*
 * Loads the reminder settings and books one local notification per day for dayCount days. Awake
 * turns the settings and their remote overrides into a time, two text lists and the switches;
 * Start, which relies on those values, reports a tapped reminder and then calls Schedule if the
 * feature is on. Schedule reads the clock and the day offset once and has BuildNotification work
 * out the date and texts of each id. The stored first-reminder moment links the visits: DayOffset
 * reads it to continue the rotation, and building day 0 may replace it.
 */
#include "services/push_notification_manager.h"

#include <charconv>
#include <ctime>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/device/local_time.h"
#include "engine/store/profile_store.h"
#include "publisher/monitoring_utils.h"
#include "publisher/orvex.h"
#include "publisher/remote_config.h"
#include "publisher/settings.h"
#include "services/local_notification_store.h"

namespace {

constexpr const char* kModule = "NOTIFY";
constexpr int64_t kTicksPerSecond = 10'000'000;
// 1970-01-01 in ticks from 0001-01-01.
constexpr int64_t kEpochTicks = 621'355'968'000'000'000;
// The low 62 bits hold the ticks and the two bits above them the kind, so masking with this drops
// the kind.
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr uint64_t kLocalKind = 2;

using TimePoint = PushNotificationManager::TimePoint;

// `base` moved by whole calendar days in local time (a day across a clock
// change is 23 or 25 hours; the reminder keeps its time of day).
TimePoint AddDays(TimePoint base, int days) {
    // mktime normalises a day past the end of the month, so 31 January plus 1 becomes day 32 and
    // comes out as 1 February.
    std::time_t t = std::chrono::system_clock::to_time_t(base);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_mday += days;
    // With -1, mktime decides for the new date whether summer time applies. The flag of the old
    // date would shift the result by an hour across a clock change.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

}  // namespace

// Microseconds times 10 give ticks of 100 ns. Kind 2 sets the top bit, so the text is a negative
// number: the moment 1970-01-01 packs to -8602016068854775808. UnpackMoment therefore has to read
// a signed value.
std::string PushNotificationManager::PackMoment(TimePoint moment) {
    const int64_t ticks =
        kEpochTicks +
        std::chrono::duration_cast<std::chrono::microseconds>(moment.time_since_epoch()).count() *
            10;
    const uint64_t packed = (static_cast<uint64_t>(ticks) & kTicksMask) | (kLocalKind << 62);
    return std::to_string(static_cast<int64_t>(packed));
}

// Reverses PackMoment down to the microsecond. The whole text must be one number: empty text,
// trailing characters such as "12x" and values beyond 64 bits all give nothing.
std::optional<TimePoint> PushNotificationManager::UnpackMoment(std::string_view text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    const uint64_t packed = static_cast<uint64_t>(value);
    const uint64_t kind = packed >> 62;
    int64_t ticks = static_cast<int64_t>(packed & kTicksMask);
    // Kind 3 is no kind at all; 0 (unstated), 1 (UTC) and 2 (local) all hold the UTC moment here.
    if (kind == 3) return std::nullopt;
    // Outside the years the clock holds, the moment's nanoseconds would overflow.
    const double seconds = static_cast<double>(ticks - kEpochTicks) / 1e7;
    // The range is tested in floating-point seconds, before the integer moment is built below,
    // because that conversion is the step that could overflow.
    if (!engine::LocalTime::Moved(TimePoint{}, seconds)) return std::nullopt;
    TimePoint moment{std::chrono::microseconds((ticks - kEpochTicks) / 10)};
    return moment;
}

// Both parts must be numbers in full and in range. "7:5" passes as 7 and 5, while "24:00" fails on
// the hour and "12:30:45" fails because the minute part would be "30:45".
std::optional<std::pair<int, int>> PushNotificationManager::ParseTime(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    auto number = [](std::string_view part, int lo, int hi) -> std::optional<int> {
        int v = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        if (ec != std::errc() || end != part.data() + part.size() || part.empty() || v < lo ||
            v > hi)
            return std::nullopt;
        return v;
    };
    auto hour = number(text.substr(0, colon), 0, 23);
    auto minute = number(text.substr(colon + 1), 0, 59);
    if (!hour || !minute) return std::nullopt;
    return std::pair{*hour, *minute};
}

// The search resumes after each separator: in "a<SPLIT>b" it is found at 1 and the next entry
// starts at 8. The rest is appended last, so even an empty text gives one empty entry and the
// result has at least one.
std::vector<std::string> PushNotificationManager::SplitTexts(std::string_view text) {
    static constexpr std::string_view kSeparator = "<SPLIT>";
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = text.find(kSeparator, from)) != std::string_view::npos;
         from = at + kSeparator.size())
        out.emplace_back(text.substr(from, at - from));
    out.emplace_back(text.substr(from));
    return out;
}

// The settings are read first because they serve as the fallback for each remote text.
void PushNotificationManager::Awake() {
    const Settings& settings = Settings::Current();
    defaultTime = settings.notificationTime;
    defaultHeaderTexts = settings.notificationHeader;
    defaultBodyTexts = settings.notificationText;
    RemoteConfig& remote = RemoteConfig::GetInstance();

    const std::string time = remote.Get("push_notification_time", defaultTime);
    auto parsed = ParseTime(time);
    // The time falls back in steps: the remote value, then the settings' time, then 19:19 if that
    // does not parse either. push_notification_time thus gets two valid numbers.
    if (!parsed) {
        engine::Log::Warning(kModule, "push_notification_time '{}' is not HH:MM; using {}", time,
                             defaultTime);
        parsed = ParseTime(defaultTime);
    }
    if (!parsed) parsed = std::pair{19, 19};
    push_notification_time = {parsed->first, parsed->second};
    push_notification_header =
        SplitTexts(remote.Get("push_notification_header", defaultHeaderTexts));
    push_notification_text = SplitTexts(remote.Get("push_notification_text", defaultBodyTexts));
    notification_v2_active = remote.GetBool("notification_v2_active", false);
    // A count of zero or less makes the loop in Schedule run no times, so nothing is booked.
    dayCount = remote.GetInt("notification_day_count", 30);
    testMode = remote.GetBool("push_notification_test_mode", false);
    perMinuteCount = remote.GetInt("notification_per_minute_count", 10);
}

// The tap is reported whether or not the reminders are switched on; only the booking depends on
// the switch.
void PushNotificationManager::Start() {
    LocalNotificationStore& store = LocalNotificationStore::Current();
    if (const auto& opened = store.openedFrom()) {
        Orvex::Event("push_notification_tapped", MonitoringUtils::GetInstance().GetCurrentLevel(),
                     Params::New().Set("header", opened->title).Set("text", opened->body));
        // Reported once per run of the application, not on every scene load.
        store.SetOpenedFrom(std::nullopt);
    }
    if (notification_v2_active) Schedule();
}

// Gives the rotation index of the next reminder. With the first one on Monday at 19:19, a visit on
// Tuesday at 10:00 is 0 whole days later and gives 1; a visit on Wednesday at 20:00 is 2 whole
// days later and gives 3, the index for Thursday. An unreadable stored moment counts as none.
int PushNotificationManager::DayOffset(TimePoint now) {
    if (!engine::Store::HasKey(kFirstPushDateKey)) return 0;
    const std::string text = engine::Store::GetString(kFirstPushDateKey);
    auto first = UnpackMoment(text);
    if (!first) {
        engine::Log::Warning(kModule, "first_push_date '{}' is not a packed moment; starting over",
                             text);
        return 0;
    }
    if (*first >= now) return 0;
    using Days = std::chrono::duration<int64_t, std::ratio<86400>>;
    return static_cast<int>(std::chrono::floor<Days>(now - *first).count()) + 1;
}

// Though const, the call for day 0 can write the first-reminder moment to the profile.
NotificationData PushNotificationManager::BuildNotification(int d, int dayOffset,
                                                            TimePoint now) const {
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // 19:19 stands in when the time list is too short, as it is before Awake has filled it.
    local.tm_hour = push_notification_time.size() > 0 ? push_notification_time[0] : 19;
    local.tm_min = push_notification_time.size() > 1 ? push_notification_time[1] : 19;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    TimePoint base = std::chrono::system_clock::from_time_t(std::mktime(&local));
    // A time already past today moves the run to tomorrow: at 20:00 with a reminder time of 19:19,
    // day 0 is tomorrow. A visit at the exact moment keeps today.
    if (base < now) base = AddDays(base, 1);

    NotificationData data;
    // Titles and texts wrap separately. With offset 3 and day 2, k is 5: out of 2 titles it picks
    // entry 1, out of 3 texts entry 2.
    const int k = dayOffset + d;
    if (!push_notification_header.empty())
        data.title = push_notification_header[k % push_notification_header.size()];
    if (!push_notification_text.empty())
        data.body = push_notification_text[k % push_notification_text.size()];
    // Test mode packs the run into minutes: with 10 per step, day 3 falls 30 minutes after the
    // base.
    data.notificationDate =
        testMode ? base + std::chrono::minutes(d * perMinuteCount) : AddDays(base, d);

    // Only day 0 can start the rotation anew, when the stored moment is absent or unreadable or
    // lies dayCount times 24 hours back, 720 hours for 30 days. Otherwise the moment stays, so
    // later visits keep counting from it.
    if (d == 0) {
        std::optional<TimePoint> stored;
        if (engine::Store::HasKey(kFirstPushDateKey))
            stored = UnpackMoment(engine::Store::GetString(kFirstPushDateKey));
        if (!stored || base - *stored >= std::chrono::hours(24) * dayCount)
            engine::Store::SetString(kFirstPushDateKey, PackMoment(base));
    }
    return data;
}

void PushNotificationManager::Schedule() {
    LocalNotificationStore& store = LocalNotificationStore::Current();
    const TimePoint now = engine::Device::Now();
    // Taken before the loop, since building day 0 may replace the stored moment; reading it later
    // would give the remaining days another offset.
    const int offset = DayOffset(now);
    store.RegisterChannel(kChannelId, "Default Channel", "Generic notifications", 3);
    for (int id = 0; id < dayCount; ++id) {
        // The day number is also the notification id, so the booking from an earlier visit is
        // cancelled before its id is used again.
        store.Cancel(id);
        NotificationData data = BuildNotification(id, offset, now);
        store.Schedule({id, kChannelId, data.title, data.body,
                        std::chrono::floor<std::chrono::seconds>(data.notificationDate)});
    }
}
