#pragma once
// One local reminder a day for a run of days ahead, at a fixed time of day,
// titles and texts in rotation from remote lists. Every start cancels and
// schedules the whole run again, so the reminders always lie ahead of the
// player's last visit; the rotation goes on across visits from the moment of
// the first reminder, kept in the profile ("first_push_date").
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

struct NotificationData {
    std::string title;
    std::string body;
    std::chrono::system_clock::time_point notificationDate;
};

class PushNotificationManager : public engine::Behaviour {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr const char* kChannelId = "brisko_push_channel";
    static constexpr const char* kFirstPushDateKey = "first_push_date";

    std::vector<int> push_notification_time;  // hour, minute
    std::vector<std::string> push_notification_header;
    std::vector<std::string> push_notification_text;
    int dayCount = 30;
    bool notification_v2_active = false;
    bool testMode = false;
    int perMinuteCount = 10;
    // Fallbacks for the remote values (the settings' notification keys).
    std::string defaultTime = "19:19";
    std::string defaultHeaderTexts;
    std::string defaultBodyTexts;

    // Cancels and schedules ids 0 to dayCount - 1 from the device clock's now.
    void Schedule();
    // The reminder of day `d` with day offset `dayOffset`, seen at `now`.
    NotificationData BuildNotification(int d, int dayOffset, TimePoint now) const;
    // Whole days from the stored first-reminder moment to `now`, plus 1; 0
    // when there is none or it lies ahead.
    static int DayOffset(TimePoint now);

    // "first_push_date": ticks of 100 ns since 0001-01-01 (of the UTC moment),
    // with the kind in the top two bits (2: a local moment), as decimal text.
    static std::string PackMoment(TimePoint moment);
    static std::optional<TimePoint> UnpackMoment(std::string_view text);
    // "HH:MM" as hour and minute; nothing for any other text.
    static std::optional<std::pair<int, int>> ParseTime(std::string_view text);
    // Split at "<SPLIT>", empty entries kept.
    static std::vector<std::string> SplitTexts(std::string_view text);

  protected:
    void Awake() override;
    void Start() override;
};
