/*
 * Checks how the reminder manager turns remote settings, the clock and a stored first moment into
 * a run of scheduled notifications. Most tests load settings with Remote, then call StartAt, which
 * fixes the clock, loads a scene holding the manager and returns what the notification store lists
 * after one frame. The rotation test instead calls a bare manager directly, and the last test
 * covers the text formats alone. The stores, settings, event recorder and clock are process-wide,
 * so the fixture sets them up and clears them around each test.
 */
#include "services/push_notification_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/store/profile_store.h"
#include "publisher/orvex.h"
#include "publisher/remote_config.h"
#include "services/local_notification_store.h"

namespace {

using engine::Device;
using engine::World;

// The parse result is dereferenced unchecked, so pass only text that ParseLocalTime accepts, such
// as 2021-03-01T20:00:00.
Device::Clock::time_point At(const char* localTime) {
    return *Device::ParseLocalTime(localTime);
}

std::string Local(Device::Clock::time_point t) {
    return Device::FormatLocalTime(t);
}

class PushNotificationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::AppStatics::ResetAll();
        engine::Store::Install(engine::ProfileStore::OpenInMemory());
        LocalNotificationStore::Install(LocalNotificationStore::OpenInMemory());
        RemoteConfig::GetInstance().Reset();
        Orvex::Start(OrvexOptions{});
        world.AddScene("reminders", [](World& w) {
            World::BuildScope build(w);
            engine::GameObject::Create("PushNotificationManager")
                ->AddComponent<PushNotificationManager>();
        });
    }
    void TearDown() override {
        Orvex::Stop();
        RemoteConfig::GetInstance().Reset();
        // StartAt replaces the clock for the whole process, so without this later tests would run
        // at a fixed moment.
        Device::UseRealClock();
        LocalNotificationStore::Install(nullptr);
        engine::AppStatics::ResetAll();
    }
    // Call this before StartAt, because the manager acts on the settings in its first frame. A
    // failed ASSERT here returns from the helper alone; the calling test runs on.
    void Remote(const std::string& json) {
        ASSERT_TRUE(RemoteConfig::GetInstance().LoadDocument(json, "test"));
    }
    // The game started at `now`: the manager's first frame runs.
    std::vector<ScheduledNotification> StartAt(const char* now) {
        // The clock has to be fixed before the scene loads, since the first reminder's day depends
        // on whether now is before or after the time of day.
        Device::SetClock(At(now));
        world.LoadSceneNow(0);
        world.Frame(1.0 / 60.0);
        return LocalNotificationStore::Current().Scheduled();
    }
    void Configure(PushNotificationManager& m, const std::vector<std::string>& headers) {
        m.push_notification_time = {19, 19};
        m.push_notification_header = headers;
        // A single empty text serves every id, so only the titles vary in tests that use this.
        m.push_notification_text = {""};
    }

    World world;
};

TEST_F(PushNotificationTest, TheFirstReminderIsTodayOrTomorrowAtTheConfiguredTime) {
    Remote(R"({"notification_v2_active": true, "notification_day_count": 3,
               "push_notification_time": "19:19",
               "push_notification_header": "Race!<SPLIT>Gears!", "push_notification_text": "Go"})");
    // 20:00 is past 19:19, so the run begins the next day and then advances one day per id. Titles
    // and bodies wrap over their own lists: id 1 takes the second of two titles, while id 2 falls
    // back on the one body.
    auto late = StartAt("2021-03-01T20:00:00");
    ASSERT_EQ(late.size(), 3u);
    EXPECT_EQ(Local(late[0].fireTime), "2021-03-02T19:19:00");
    EXPECT_EQ(Local(late[1].fireTime), "2021-03-03T19:19:00");
    EXPECT_EQ(Local(late[2].fireTime), "2021-03-04T19:19:00");
    EXPECT_EQ(late[0].channel, PushNotificationManager::kChannelId);
    EXPECT_EQ(late[1].title, "Gears!");
    EXPECT_EQ(late[2].body, "Go");

    // Before the time of day the run starts today; the old run is replaced, id by id.
    engine::Store::DeleteAll();
    // Clearing the profile store drops the first moment kept by the earlier start, so the title
    // rotation begins at "Race!" again. The notification store keeps its three old entries, which
    // is why a size of 3 proves replacement rather than addition.
    auto early = StartAt("2021-03-05T08:30:00");
    ASSERT_EQ(early.size(), 3u);
    EXPECT_EQ(Local(early[0].fireTime), "2021-03-05T19:19:00");
    EXPECT_EQ(early[0].title, "Race!");
}

TEST_F(PushNotificationTest, TitlesRotateOnFromTheFirstReminderMoment) {
    const auto now = At("2021-03-10T20:00:00");
    const auto base = At("2021-03-11T19:19:00");
    PushNotificationManager m;
    Configure(m, {"A", "B", "C"});
    engine::Store::SetString(PushNotificationManager::kFirstPushDateKey,
                             PushNotificationManager::PackMoment(now - std::chrono::hours(48)));
    // The stored moment is March 8 at 20:00 and the next reminder is March 11 at 19:19. The
    // expected 3 is the difference in calendar days; the 71 hours 19 minutes between them would
    // truncate to 2.
    const int offset = PushNotificationManager::DayOffset(now);
    EXPECT_EQ(offset, 3);
    EXPECT_EQ(m.BuildNotification(0, offset, now).title, "A");  // (3 + 0) mod 3
    EXPECT_EQ(m.BuildNotification(1, offset, now).title, "B");
    // A first moment less than dayCount days old is kept...
    EXPECT_EQ(*PushNotificationManager::UnpackMoment(
                  engine::Store::GetString(PushNotificationManager::kFirstPushDateKey)),
              now - std::chrono::hours(48));
    // ...one dayCount days old starts over at the new base.
    engine::Store::SetString(
        PushNotificationManager::kFirstPushDateKey,
        PushNotificationManager::PackMoment(base - std::chrono::hours(24 * 30)));
    // Called for its side effect on the stored key; the returned notification does not matter
    // here.
    m.BuildNotification(0, PushNotificationManager::DayOffset(now), now);
    EXPECT_EQ(*PushNotificationManager::UnpackMoment(
                  engine::Store::GetString(PushNotificationManager::kFirstPushDateKey)),
              base);
    // Without a stored moment, the rotation starts at the first entry.
    engine::Store::DeleteKey(PushNotificationManager::kFirstPushDateKey);
    EXPECT_EQ(PushNotificationManager::DayOffset(now), 0);
}

TEST_F(PushNotificationTest, TestModeSpacesRemindersByMinutes) {
    Remote(R"({"notification_v2_active": true, "notification_day_count": 3,
               "push_notification_test_mode": true, "notification_per_minute_count": 10})");
    auto run = StartAt("2021-03-01T20:00:00");
    ASSERT_EQ(run.size(), 3u);
    // Only the spacing changes in test mode: the first reminder still waits for 19:19 the next
    // day, and id 2 comes 2 * 10 minutes after it, at 19:39.
    EXPECT_EQ(Local(run[0].fireTime), "2021-03-02T19:19:00");
    EXPECT_EQ(Local(run[1].fireTime), "2021-03-02T19:29:00");
    EXPECT_EQ(Local(run[2].fireTime), "2021-03-02T19:39:00");
}

TEST_F(PushNotificationTest, RemindersOffLeaveAnEarlierScheduleAlone) {
    LocalNotificationStore& store = LocalNotificationStore::Current();
    store.RegisterChannel(PushNotificationManager::kChannelId, "Default Channel", "", 3);
    ASSERT_TRUE(store.Schedule(
        {0, PushNotificationManager::kChannelId, "old", "", At("2021-03-01T19:19:00")}));
    // No settings were loaded, so reminders are off. The old entry is still listed although its
    // fire time is four days past, and no first moment is written.
    auto run = StartAt("2021-03-05T20:00:00");
    ASSERT_EQ(run.size(), 1u);
    EXPECT_EQ(run[0].title, "old");
    EXPECT_FALSE(engine::Store::HasKey(PushNotificationManager::kFirstPushDateKey));
}

TEST_F(PushNotificationTest, OpenedFromAReminderIsReportedOnce) {
    LocalNotificationStore::Current().SetOpenedFrom(
        ScheduledNotification{4, PushNotificationManager::kChannelId, "Race!", "Go", {}});
    // Reminders are off here too, so the report of a tapped notification does not depend on
    // scheduling.
    StartAt("2021-03-05T20:00:00");
    auto events = Orvex::DrainRecorded();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "push_notification_tapped");
    EXPECT_EQ(std::get<std::string>(*events[0].params.Find("header")), "Race!");
    EXPECT_EQ(std::get<std::string>(*events[0].params.Find("text")), "Go");
    StartAt("2021-03-05T20:01:00");
    EXPECT_TRUE(Orvex::DrainRecorded().empty()) << "a scene reload is no second opening";
}

TEST(PushNotificationFormats, PackedMomentsTimesAndTextLists) {
    using M = PushNotificationManager;
    // The Unix epoch: 621355968000000000 ticks, kind 2 in the top two bits.
    EXPECT_EQ(M::PackMoment(Device::Clock::time_point{}), "-8602016068854775808");
    // A whole number of seconds, 2021-03-01 18:59:00 UTC, which survives the trip through
    // 100-nanosecond ticks without rounding.
    const auto t = Device::Clock::time_point{std::chrono::seconds(1614625140)};
    EXPECT_EQ(*M::UnpackMoment(M::PackMoment(t)), t);
    // "-1" is kind 3; "0" is 0001-01-01 and "5200000000" a few minutes later:
    // years the clock cannot hold (their nanoseconds once overflowed).
    for (const char* bad : {"", "abc", "12x", "-1", "0", "5200000000", "202031"})
        EXPECT_FALSE(M::UnpackMoment(bad)) << bad;

    EXPECT_EQ(M::ParseTime("19:19"), (std::pair{19, 19}));
    EXPECT_EQ(M::ParseTime("7:05"), (std::pair{7, 5}));
    for (const char* bad : {"1919", "ab:cd", "24:00", "19:60", "19:", ":19", "19:19:00"})
        EXPECT_FALSE(M::ParseTime(bad)) << bad;

    // Empty input gives one empty entry rather than an empty list, so a rotation taken modulo the
    // list size has something to pick.
    EXPECT_EQ(M::SplitTexts(""), (std::vector<std::string>{""}));
    EXPECT_EQ(M::SplitTexts("a<SPLIT><SPLIT>b"), (std::vector<std::string>{"a", "", "b"}));
}

}  // namespace
