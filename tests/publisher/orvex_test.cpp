/*
 * Checks that calls to the analytics front are recorded in order and handed out once, and that the
 * purchase ban is answered through a callback in a later frame. The recorder is static, so each
 * test that starts it also stops it.
 */
#include "publisher/orvex.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "publisher/monitoring_utils.h"
#include "publisher/outbox_json.h"

namespace {

TEST(OrvexTest, CallsAreRecordedInOrderAndDrainedOnce) {
    Orvex::Start({});
    Orvex::LevelStarted(3);
    Orvex::Event("user_changedGear", 3,
                 Params::New().Set("gear", 2).Set("kmh", 88.5).Set("car", "blue"));
    Orvex::Transaction("coin", 3, 120, 620, "level_end");
    Orvex::LevelCompleted(3, Params::New().CustomString("boss"));
    Orvex::LevelFailed(4);
    // The failed call for level 4 came last, so the current level has moved on from 3.
    EXPECT_EQ(MonitoringUtils::GetInstance().GetCurrentLevel(), 4);
    // The ordered JSON type keeps keys as they were inserted, which makes the comparison with an
    // exact text possible.
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (auto& r : Orvex::DrainRecorded()) all.push_back(ToAutomationJson(r));
    EXPECT_EQ(
        all.dump(),
        R"([{"kind":"levelStarted","level":3,"params":{}},)"
        R"({"kind":"event","name":"user_changedGear","level":3,"params":{"gear":2,"kmh":88.5,"car":"blue"}},)"
        R"({"kind":"transaction","type":"coin","level":3,"amount":120,"finalAmount":620,"source":"level_end"},)"
        R"({"kind":"levelCompleted","level":3,"params":{},"custom":"boss"},)"
        R"({"kind":"levelFailed","level":4,"params":{}}])");
    EXPECT_TRUE(Orvex::DrainRecorded().empty());
    Orvex::Stop();
}

TEST(OrvexTest, IapBanAnswersFromTheSettingOnTheNextFrame) {
    engine::World world;
    OrvexOptions options;
    options.iapBanned = true;
    options.iapBannedMessage = "region";
    Orvex::Start(options);
    int calls = 0;
    bool banned = false;
    std::string message;
    Orvex::IsIapBanned([&](bool b, std::string m) {
        ++calls;
        banned = b;
        message = m;
    });
    EXPECT_EQ(calls, 0);
    world.Frame(1.0 / 60);
    // A second frame shows that the answer is given once and not on every frame.
    world.Frame(1.0 / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(banned);
    EXPECT_EQ(message, "region");
    Orvex::Stop();
}

TEST(ParamsTest, SettingAKeyAgainReplacesItInPlace) {
    // The second value for a takes over the first one's place, ahead of b, and may change its type
    // from int to double.
    Params p = Params::New().Set("a", 1).Set("b", "x").Set("a", 2.5);
    EXPECT_EQ(ToJson(p).dump(), R"({"a":2.5,"b":"x"})");
}

}  // namespace
