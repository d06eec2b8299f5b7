// The ad-free zone end to end, against the real binary and a time service on
// 127.0.0.1 whose clock the test moves: six finished ads earn the zone,
// interstitials are refused while it runs, the device clock moved on does not
// end it, the service's time past its end does, and interstitials come back.
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "../support/local_server.h"
#include "game_process.h"

using Json = nlohmann::json;

namespace {

// 2021-03-01 12:00:00 UTC
constexpr std::time_t kNoon = 1614600000;

class AdFreeZoneE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        server.server().Get("/v2/time", [this](const httplib::Request&, httplib::Response& res) {
            const std::time_t t = serviceNow.load();
            std::tm utc{};
            gmtime_r(&t, &utc);
            char date[64];
            std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &utc);
            res.set_header("Date", date);
        });
        server.Start();
        std::filesystem::create_directories(work);
        std::ofstream(work / "settings.json")
            << Json{{"timeServiceUrl", server.Url("/v2/time")}}.dump();
        ASSERT_TRUE(game.Start(
            REVLINE_BINARY, {"--profile", (work / "profile").string(), "--seed", "1", "--settings",
                             (work / "settings.json").string(), "--clock", "2021-03-01T12:00:00"}));
    }
    void TearDown() override {
        game.Finish();
        std::filesystem::remove_all(work);
    }

    Json Do(const Json& command) {
        const std::string line = game.Send(command.dump());
        Json answer = Json::parse(line.empty() ? "{}" : line);
        EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << line;
        return answer;
    }
    Json Profile(const std::string& key) { return Do({{"cmd", "profile"}, {"key", key}})["value"]; }
    bool Shown(const std::string& path) {
        return Do({{"cmd", "ui"}, {"path", path}}).value("active", false);
    }
    void Tap(const std::string& handler) { Do({{"cmd", "tap"}, {"handler", handler}}); }
    void Step(int frames) { Do({{"cmd", "step"}, {"frames", frames}}); }
    std::string TimerText() {
        return Do({{"cmd", "ui"}, {"path", "Canvas/PlayArea/AdFreeTimer/TextTimer"}})
            .value("text", std::string());
    }
    // One frame, and a moment for the time service's answer to arrive.
    void StepAndWait() {
        Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    bool CountdownShows() {
        for (int i = 0; i < 400 && TimerText().empty(); ++i) StepAndWait();
        return !TimerText().empty();
    }
    // Steps until the zone's flag reads `value`, a frame at a time (the service
    // answers from another thread): whether it did within `frames`.
    bool NoAdsBecomes(int value, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (Profile("noAdsPurchased") == value) return true;
            StepAndWait();
        }
        return Profile("noAdsPurchased") == value;
    }
    // A race lost in second gear, then "no thanks" on the failure screen, which
    // asks for an interstitial: whether one came up.
    bool LoseAndRetry() {
        Tap("PlayArea.LevelStarter");
        Do({{"cmd", "waitFor"}, {"state", "Normal"}, {"timeout", 8}});
        Do({{"cmd", "shift"}, {"gear", 1}});
        Do({{"cmd", "wait"}, {"seconds", 1.5}});
        Do({{"cmd", "shift"}, {"gear", 2}});
        Do({{"cmd", "waitFor"}, {"state", "Failed"}, {"timeout", 60}});
        Do({{"cmd", "wait"}, {"seconds", 1.2}});
        Do({{"cmd", "tap"}, {"handler", "CompletePanel.LevelPassFailHandleEvent"}, {"arg", 0}});
        Step(2);
        const bool shown = Shown("HouseAdCanvas/Interstitial");
        if (shown) Tap("HouseAdPanel.CloseInterstitial");
        Step(2);
        return shown;
    }

    std::atomic<std::time_t> serviceNow{kNoon};
    testing_support::LocalServer server{false};
    std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("revline-e2e-adfree-" + std::to_string(getpid()));
    e2e::GameProcess game;
};

TEST_F(AdFreeZoneE2E, SixAdsEarnTheZoneWhichEndsOnTheServicesTimeOnly) {
    Do({{"cmd", "remote"},
        {"values",
         {{"Adfree_active", true},
          {"Adfree_time", 5},
          {"rate_us_on", false},
          {"ontherun_open_level_two", false},
          {"santaEventActive", false},  // the clock is inside the default event window
          {"ad_interval", 0}}}});
    Do({{"cmd", "setProfile"}, {"key", "level"}, {"type", "int"}, {"value", 2}});
    Do({{"cmd", "restart"}});
    Step(2);

    // Six zone ads through the popup.
    Tap("NoAdsZone.TapAdFreeZoneButton");
    EXPECT_EQ(Do({{"cmd", "ui"}, {"path", "Canvas/AdFreePopup/Title"}})["text"],
              "AD FREE ZONE FOR 5 MINS");
    for (int ad = 0; ad < 6; ++ad) {
        Tap("NoAdsZone.WatchRewarded");
        Do({{"cmd", "ad"}, {"result", "finished"}});
        Step(2);
    }
    ASSERT_TRUE(NoAdsBecomes(1, 1));
    for (int i = 0; i < 400 && Profile("PrefLimitedTimeOfferRevlineHasDateTime").is_null(); ++i)
        StepAndWait();
    EXPECT_EQ(Profile("PrefLimitedTimeOfferRevlineHasDateTime"), "2021-03-01T12:05:00Z");

    // While it runs: no interstitial.
    EXPECT_FALSE(LoseAndRetry());
    EXPECT_EQ(Profile("noAdsPurchased"), 1);

    // The new scene asks the service again before its countdown runs.
    ASSERT_TRUE(CountdownShows());
    const std::string before = TimerText();
    // An hour away by the device clock, ten seconds by the service's: still on.
    serviceNow += 10;
    Do({{"cmd", "pause"}, {"seconds", 3600}});
    for (int i = 0; i < 200 && TimerText() == before; ++i) StepAndWait();
    EXPECT_EQ(Profile("noAdsPurchased"), 1);
    EXPECT_NE(TimerText(), before);  // the ten seconds were taken off

    // The service's time past the end: the next resume ends it, once.
    serviceNow += 300;
    Do({{"cmd", "clock"}, {"advance", 5}});
    Do({{"cmd", "pause"}, {"seconds", 5}});
    EXPECT_TRUE(NoAdsBecomes(0, 400));
    EXPECT_TRUE(Profile("AD_").is_null());
    EXPECT_TRUE(Profile("PrefLimitedTimeOfferRevlineHasDateTime").is_null());
    EXPECT_TRUE(Shown("Canvas/PlayArea/AdFreeZone"));

    // The facade reads the flag at the next start: interstitials are back.
    Do({{"cmd", "restart"}});
    Step(2);
    EXPECT_TRUE(LoseAndRetry());
}

}  // namespace
