// The ad-free zone through the real race scene: the popup, the count in
// "AD_", the countdown on trusted time and its end moment in the profile.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../race/race_fixture.h"
#include "../support/local_server.h"
#include "core/automation_bridge.h"
#include "core/game_manager.h"
#include "engine/store/profile_store.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_path.h"
#include "publisher/bk_advertisement_manager.h"
#include "publisher/device_clock.h"
#include "publisher/settings.h"
#include "services/ad_manager.h"
#include "services/no_ads_zone.h"
#include "services/purchase_grants.h"
#include "services/time_debug.h"

namespace {

using Clock = std::chrono::system_clock;

// 2021-03-01 12:00:00 UTC
const Clock::time_point kNoon = Clock::from_time_t(1614600000);
const std::string kEndKey = "PrefLimitedTimeOfferRevlineHasDateTime";

class AdFreeZoneTest : public race_test::RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        Settings::Install(Settings());
        DeviceClock::Set(kNoon);
        client.Reset();
        client.SetFill(true, true, true);
        client.SetAwaitAnswers(true);
        // The clock sits inside the default event window: no event popup over the zone.
        Remote(
            R"({"Adfree_active":true,"rate_us_on":false,"ad_interval":0,"santaEventActive":false})");
    }
    void TearDown() override {
        client.Reset();
        DeviceClock::Reset();
        Settings::Install(Settings());
        RaceFixture::TearDown();
    }

    static engine::GameObject* At(const std::string& path) {
        return engine::UiPath::Resolve(path).object;
    }
    static bool ShownAt(const std::string& path) {
        engine::GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    static std::string TextAt(const std::string& path) {
        engine::GameObject* go = At(path);
        engine::Text* text = go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
        return text ? text->text : "<none>";
    }
    static std::string TimerText() { return TextAt("Canvas/PlayArea/AdFreeTimer/TextTimer"); }

    // One zone ad watched to the end through the popup.
    void WatchZoneAd() {
        ASSERT_TRUE(Tap("NoAdsZone.WatchRewarded").ok);
        ASSERT_EQ(client.Answer(BKRewardedAdResult::Finished), "");
        Step(2);
    }

    BKAdvertisementManager& client = BKAdvertisementManager::Instance();
};

TEST_F(AdFreeZoneTest, TheSixthWatchedAdSwitchesTheZoneOnForOneMinute) {
    Load(5);
    Step(2);
    ASSERT_TRUE(ShownAt("Canvas/PlayArea/AdFreeZone"));
    EXPECT_EQ(TextAt("Canvas/PlayArea/AdFreeZone/Time"), "1");
    ASSERT_TRUE(Tap("NoAdsZone.TapAdFreeZoneButton").ok);
    EXPECT_EQ(TextAt("Canvas/AdFreePopup/Title"), "AD FREE ZONE FOR 1 MINS");
    EXPECT_EQ(TextAt("Canvas/AdFreePopup/Count/Total"), "6");
    // The close button comes a second later; the rest of the start screen is hidden meanwhile.
    EXPECT_FALSE(ShownAt("Canvas/AdFreePopup/NoThanks"));
    EXPECT_FALSE(ShownAt("Canvas/PlayArea"));
    StepSeconds(1.1f);
    EXPECT_TRUE(ShownAt("Canvas/AdFreePopup/NoThanks"));

    // A skipped ad counts nothing.
    ASSERT_TRUE(Tap("NoAdsZone.WatchRewarded").ok);
    ASSERT_EQ(client.Answer(BKRewardedAdResult::Skipped), "");
    Step(2);
    EXPECT_EQ(NoAdsZone::GetAdCount(), 0);

    for (int ad = 1; ad <= 5; ++ad) WatchZoneAd();
    EXPECT_EQ(TextAt("Canvas/AdFreePopup/Count/Current"), "5");
    EXPECT_EQ(GameManager::NoAdsPurchased(), 0);
    Orvex::DrainRecorded();
    WatchZoneAd();
    EXPECT_EQ(GameManager::NoAdsPurchased(), 1);
    EXPECT_FALSE(ShownAt("Canvas/AdFreePopup"));
    EXPECT_FALSE(ShownAt("Canvas/PlayArea/AdFreeZone"));
    EXPECT_TRUE(ShownAt("Canvas/PlayArea/AdFreeTimer"));
    std::vector<std::string> events;
    for (const OutboxRecord& r : Orvex::DrainRecorded())
        if (r.kind == "event") events.push_back(r.name);
    EXPECT_NE(std::find(events.begin(), events.end(), "adfree_unlocked"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "rw_adfree_completed"), events.end());

    // The end moment is one minute on, in the stored form.
    StepSeconds(0.2f);
    EXPECT_EQ(engine::Store::GetString(kEndKey), "2021-03-01T12:01:00Z");
    EXPECT_EQ(engine::Store::GetString(TimeDebug::kCooldownKey), "2021-03-01T12:02:00Z");
    EXPECT_EQ(TimerText(), "01:00");
    EXPECT_FALSE(TimeDebug::Instance->timeVerified());  // no time service in the settings

    // Interstitials are refused while it runs.
    world.time().realtimeSinceStartup = 500.0;
    AdManager::Instance->ShowInterstitial(true);
    EXPECT_EQ(client.state().showing, HouseAdKind::None);

    // Sixty beats end it, once: the flag off, the count and the keys gone, the button back.
    // A beat restarts whole on the frame it fires, so thirty take a little over 30 s.
    StepSeconds(30.6f);
    EXPECT_EQ(TimerText(), "00:30");
    StepSeconds(31.0f);
    EXPECT_EQ(GameManager::NoAdsPurchased(), 0);
    EXPECT_FALSE(engine::Store::HasKey("AD_"));
    EXPECT_FALSE(engine::Store::HasKey(kEndKey));
    EXPECT_FALSE(engine::Store::HasKey(std::string(TimeDebug::kCooldownKey)));
    EXPECT_TRUE(ShownAt("Canvas/PlayArea/AdFreeZone"));
    EXPECT_FALSE(ShownAt("Canvas/PlayArea/AdFreeTimer/TextTimer"));
    // Once: the beats after the end leave a new count alone.
    engine::Store::SetInt("AD_", 2);
    StepSeconds(3.0f);
    EXPECT_EQ(NoAdsZone::GetAdCount(), 2);
    // And interstitials are back.
    world.time().realtimeSinceStartup = 1000.0;
    AdManager::Instance->ShowInterstitial(true);
    EXPECT_EQ(client.state().showing, HouseAdKind::Interstitial);
}

TEST_F(AdFreeZoneTest, ARunningZoneResumesFromItsStoredEndOrEndsWhenThatHasPassed) {
    struct Row {
        const char* stored;  // the end moment in the profile
        bool running;        // after the scene's set-up
        const char* shown;
    };
    const Row rows[] = {
        {"2021-03-01T12:00:45Z", true, "00:45"},
        {"2021-03-01T15:02:05Z", true, "3:02:05"},
        // Set on a clock that lied, decades ahead: a zone of today's length from now.
        {"2090-03-01T12:00:00Z", true, "01:00"},
        {"2021-03-01T11:59:00Z", false, ""},  // passed while the game was closed
        {"3/1/2021 12:05:00 PM", false, ""},  // not the stored form: the minimum date
        {"", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        GameManager::SetNoAdsPurchased(1);
        engine::Store::SetInt("AD_", 6);
        engine::Store::SetString(kEndKey, row.stored);
        Load(5);
        StepSeconds(0.2f);
        EXPECT_EQ(GameManager::NoAdsPurchased(), row.running ? 1 : 0);
        EXPECT_EQ(engine::Store::HasKey("AD_"), row.running);
        EXPECT_EQ(TimeDebug::Instance->HasActiveSpecialOfferBundle, row.running);
        if (row.running) EXPECT_EQ(TimerText(), row.shown);
        EXPECT_EQ(ShownAt("Canvas/PlayArea/AdFreeZone"), !row.running);
    }
}

// A clock wrong by years, either way: the zone that reading starts lasts at
// most today's length, and the stored end waits for a reading that agrees
// with it, so an earned zone survives a clock set back and a zone set on a
// clock set ahead still ends.
TEST_F(AdFreeZoneTest, AClockWrongByYearsNeitherEndsAnEarnedZoneNorKeepsOneForGood) {
    const std::string boundKey(TimeDebug::kBoundedEndKey);
    struct Visit {
        Clock::time_point clock;
        bool running;
        const char* shown;
        bool bounded;  // a bound is kept beside the stored end
    };
    struct Row {
        const char* name;
        const char* stored;
        std::vector<Visit> visits;
    };
    const Row rows[] = {
        {"clock set back, then right again",
         "2021-03-01T12:30:00Z",
         {{kNoon - std::chrono::hours(24 * 365 * 3), true, "01:00", true},
          {kNoon + std::chrono::minutes(5), true, "25:00", false}}},
        {"clock set back twice, then right again",
         "2021-03-01T12:30:00Z",
         {{kNoon - std::chrono::hours(24 * 365 * 3), true, "01:00", true},
          {kNoon - std::chrono::hours(24 * 365 * 3) + std::chrono::seconds(20), true, "00:40",
           true},
          {kNoon + std::chrono::minutes(10), true, "20:00", false}}},
        {"end set on a clock ahead, read right twice",
         "2090-03-01T12:00:00Z",
         {{kNoon, true, "01:00", true},
          {kNoon + std::chrono::seconds(30), true, "00:30", true},
          {kNoon + std::chrono::minutes(2), false, "", false}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Store::DeleteKey(boundKey);
        GameManager::SetNoAdsPurchased(1);
        engine::Store::SetInt("AD_", 6);
        engine::Store::SetString(kEndKey, row.stored);
        for (const Visit& visit : row.visits) {
            SCOPED_TRACE(TimeDebug::FormatMoment(visit.clock));
            DeviceClock::Set(visit.clock);
            Load(5);
            StepSeconds(0.2f);
            EXPECT_EQ(TimeDebug::Instance->HasActiveSpecialOfferBundle, visit.running);
            EXPECT_EQ(GameManager::NoAdsPurchased(), visit.running ? 1 : 0);
            if (visit.running) {
                EXPECT_EQ(TimerText(), visit.shown);
                EXPECT_EQ(engine::Store::GetString(kEndKey), row.stored)
                    << "the stored end waits for a reading that agrees with it";
            } else {
                EXPECT_FALSE(engine::Store::HasKey(kEndKey));
            }
            EXPECT_EQ(engine::Store::HasKey(boundKey), visit.bounded);
        }
    }
}

// The zone and a bought no-ads share the no-ads flag: the end of an earned
// zone must not take back what the player paid for, and a bought no-ads
// starts no zone of its own.
TEST_F(AdFreeZoneTest, ABoughtNoAdsOutlastsAnEarnedZone) {
    engine::Store::SetInt(PurchaseGrants::kNoAdsBoughtKey, 1);
    GameManager::SetNoAdsPurchased(1);
    Load(5);
    StepSeconds(0.2f);
    EXPECT_FALSE(ShownAt("Canvas/PlayArea/AdFreeZone"));
    EXPECT_FALSE(ShownAt("Canvas/PlayArea/AdFreeTimer/TextTimer"));
    EXPECT_FALSE(engine::Store::HasKey(kEndKey)) << "no zone counts down";

    // A zone earned before the purchase ends: the bought no-ads stays.
    engine::Store::SetString(kEndKey, "2021-03-01T12:00:02Z");
    Load(5);
    StepSeconds(3.5f);
    EXPECT_FALSE(engine::Store::HasKey(kEndKey));
    EXPECT_EQ(GameManager::NoAdsPurchased(), 1);
}

TEST_F(AdFreeZoneTest, ARaceKeepsTheZoneButtonAwayWhenTheZoneEnds) {
    GameManager::SetNoAdsPurchased(1);
    engine::Store::SetString(kEndKey, "2021-03-01T12:00:03Z");
    Load(5);
    StepSeconds(0.2f);
    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    StepSeconds(4.0f);
    EXPECT_EQ(GameManager::NoAdsPurchased(), 0);
    EXPECT_FALSE(At("Canvas/PlayArea/AdFreeZone")->activeSelf());
}

TEST_F(AdFreeZoneTest, APauseCountsOnTheDeviceClockWhenNothingBetterExists) {
    struct Row {
        double pauseSeconds;  // with 60 s left
        bool running;
        const char* shown;
    };
    for (const Row& row : {Row{30.0, true, "00:30"}, Row{90.0, false, ""}}) {
        SCOPED_TRACE(row.pauseSeconds);
        DeviceClock::Set(kNoon);
        GameManager::SetNoAdsPurchased(1);
        engine::Store::SetString(kEndKey, "2021-03-01T12:01:00Z");
        Load(5);
        StepSeconds(0.2f);
        ASSERT_EQ(TimerText(), "01:00");
        ASSERT_EQ(AutomationBridge::PauseApplication(world, row.pauseSeconds), "");
        EXPECT_EQ(GameManager::NoAdsPurchased(), row.running ? 1 : 0);
        EXPECT_EQ(engine::Store::HasKey(kEndKey), row.running);
        if (row.running) EXPECT_EQ(TimerText(), row.shown);
    }
}

TEST(TimeDebugFormatTest, TimeLeftAndTheStoredMoment) {
    struct Row {
        double seconds;
        const char* shown;
    };
    const Row rows[] = {
        {3 * 3600 + 2 * 60 + 5, "3:02:05"},
        {59 * 60 + 59, "59:59"},
        {309.7, "05:09"},
        {3600, "1:00:00"},
        {0, "00:00"},
        {-4, "00:00"},
    };
    for (const Row& row : rows) EXPECT_EQ(TimeDebug::FormatTimeLeft(row.seconds), row.shown);

    EXPECT_EQ(TimeDebug::FormatMoment(kNoon), "2021-03-01T12:00:00Z");
    EXPECT_EQ(TimeDebug::ParseMoment("2021-03-01T12:00:00Z"), kNoon);
    for (const char* bad : {"2021-02-30T12:00:00Z", "2021-03-01 12:00:00", "3/1/2021 12:00:00 PM",
                            "2021-03-01T12:00:00Z ", "2021-03-01T25:00:00Z",
                            // years the clock cannot hold (once read back as other moments)
                            "1010-03-01T20:01:00Z", "9999-12-31T23:59:59Z"})
        EXPECT_EQ(TimeDebug::ParseMoment(bad), Clock::time_point::min()) << bad;
}

// With a time service configured, the device clock cannot end the zone early:
// neither at set-up nor by a pause with the clock moved on.
class AdFreeZoneServiceTest : public AdFreeZoneTest {
  protected:
    void SetUp() override {
        AdFreeZoneTest::SetUp();
        server.server().Get("/v2/time", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            const std::time_t t = Clock::to_time_t(serviceNow);
            std::tm utc{};
            gmtime_r(&t, &utc);
            char date[64];
            std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &utc);
            res.set_header("Date", date);
        });
        server.Start();
        Settings s;
        s.timeServiceUrl = server.Url("/v2/time");
        Settings::Install(s);
    }
    void MoveService(std::chrono::seconds by) {
        std::lock_guard lock(mutex);
        serviceNow += by;
    }
    // Steps frames until `done` or about five seconds of the server's time pass.
    template <class F>
    void StepUntil(F done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::mutex mutex;
    Clock::time_point serviceNow = kNoon;
    testing_support::LocalServer server{false};
};

TEST_F(AdFreeZoneServiceTest, MovingTheDeviceClockDoesNotEndTheZone) {
    GameManager::SetNoAdsPurchased(1);
    engine::Store::SetString(kEndKey, "2021-03-01T12:01:00Z");
    DeviceClock::Set(kNoon + std::chrono::hours(2));  // the player's clock, far ahead
    Load(5);
    StepUntil([] { return TimeDebug::Instance->isLimitedOffer; });
    ASSERT_TRUE(TimeDebug::Instance->isLimitedOffer);
    EXPECT_TRUE(TimeDebug::Instance->timeVerified());
    EXPECT_EQ(GameManager::NoAdsPurchased(), 1);

    // Away for a "day" by the device clock, 20 s by the service's.
    MoveService(std::chrono::seconds(20));
    const double before = TimeDebug::Instance->_limitedTimedOfferTimeSpan;
    ASSERT_EQ(AutomationBridge::PauseApplication(world, 86400.0), "");
    StepUntil([&] { return TimeDebug::Instance->_limitedTimedOfferTimeSpan < before - 10; });
    EXPECT_EQ(GameManager::NoAdsPurchased(), 1);
    EXPECT_NEAR(TimeDebug::Instance->_limitedTimedOfferTimeSpan, 40.0, 3.0);

    // The service's time past the end ends it on the next resume.
    MoveService(std::chrono::seconds(60));
    ASSERT_EQ(AutomationBridge::PauseApplication(world, 1.0), "");
    StepUntil([] { return GameManager::NoAdsPurchased() == 0; });
    EXPECT_EQ(GameManager::NoAdsPurchased(), 0);
    EXPECT_FALSE(engine::Store::HasKey(kEndKey));
}

}  // namespace
