/*
 * Calls the static AutomationBridge functions and checks their effect on the state behind them:
 * the profile store, the event queue, the ads manager, the device clock and the remote values. The
 * calls that can be refused answer with a string, empty on success and an error text otherwise.
 * That state is shared by the whole process, so the tests install their own store and reset what
 * they touch. The disk test works on a real file in a temporary folder and makes writes fail by
 * limiting the file size.
 */
#include "core/automation_bridge.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>

#include "../support/file_size_limit.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "publisher/bk_advertisement_manager.h"
#include "publisher/device_clock.h"
#include "publisher/orvex.h"
#include "publisher/remote_config.h"

namespace {

class AutomationBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Store::Install(engine::ProfileStore::OpenInMemory()); }
    void TearDown() override {
        DeviceClock::Reset();
        RemoteConfig::GetInstance().Reset();
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the world exists for
    // the whole of each test.
    engine::World world;
};

TEST_F(AutomationBridgeTest, ProfileReadAndWriteKeepTypes) {
    EXPECT_EQ(AutomationBridge::SetProfileValue("totalCoin", "int", 500), "");
    EXPECT_EQ(AutomationBridge::SetProfileValue("nitroPercentage0", "float", 2.5), "");
    EXPECT_EQ(AutomationBridge::SetProfileValue("username", "string", "Ayşe"), "");
    // The keys come back sorted by name, not in the order written, which is also why entry 0 below
    // is nitroPercentage0.
    EXPECT_EQ(AutomationBridge::ProfileValues().dump(),
              R"({"nitroPercentage0":2.5,"totalCoin":500,"username":"Ayşe"})");
    EXPECT_EQ(AutomationBridge::ProfileEntries()[0].dump(),
              R"({"key":"nitroPercentage0","type":"float","value":2.5})");
    EXPECT_EQ(AutomationBridge::ProfileValue("totalCoin"), 500);
    EXPECT_TRUE(AutomationBridge::ProfileValue("absent").is_null());

    // Values are refused rather than converted: "7" is no int, 2.5 is not rounded, and 5000000000
    // is above the 32-bit limit of 2147483647. The error only has to contain the listed text.
    const struct {
        const char* type;
        nlohmann::json value;
        const char* error;
    } bad[] = {
        {"int", 2.5, "is not a 32-bit integer"},
        {"int", 5000000000LL, "is not a 32-bit integer"},
        {"int", "7", "is not a 32-bit integer"},
        {"float", "x", "is not a number"},
        {"string", 3, "is not a string"},
        {"bool", true, "type must be int, float or string"},
    };
    for (const auto& c : bad)
        EXPECT_NE(AutomationBridge::SetProfileValue("k", c.type, c.value).find(c.error),
                  std::string::npos)
            << c.type << " " << c.value.dump();
    // All the refused writes used the key "k", so a null here shows that none of them stored
    // anything.
    EXPECT_TRUE(AutomationBridge::ProfileValue("k").is_null());
}

TEST_F(AutomationBridgeTest, EventsDrainInOrderOnce) {
    Orvex::Start({});
    Orvex::LevelStarted(1);
    Orvex::Transaction("coin", 1, 50, 50, "level_end");
    auto events = AutomationBridge::DrainEvents();
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["kind"], "levelStarted");
    EXPECT_EQ(events[1]["finalAmount"], 50);
    EXPECT_TRUE(AutomationBridge::DrainEvents().empty());
    Orvex::Stop();
}

TEST_F(AutomationBridgeTest, AdAnswersAndClockMoves) {
    auto& ads = BKAdvertisementManager::Instance();
    // The manager is a singleton, so it is reset both before and after use.
    ads.Reset();
    ads.init("7e3a91c4");
    ads.SetAwaitAnswers(true);
    AutomationBridge::SetAdFill(true, std::nullopt);
    EXPECT_NE(AutomationBridge::AnswerAd("finished"), "");  // nothing on screen
    ads.showRewardedVideo();
    // An unknown answer is refused and leaves the ad open, which is why "skipped" still succeeds
    // on the next line.
    EXPECT_NE(AutomationBridge::AnswerAd("watched"), "");
    EXPECT_EQ(AutomationBridge::AnswerAd("skipped"), "");
    AutomationBridge::SetAdFill(false, std::nullopt);
    EXPECT_FALSE(ads.isRewardedVideoAvailable());
    ads.Reset();

    ASSERT_EQ(AutomationBridge::SetClock("2021-03-01T12:00:00"), "");
    // The first 16 characters stop at the minute, so a second passing between the calls does not
    // matter.
    EXPECT_EQ(DeviceClock::FormatLocal(DeviceClock::Now()).substr(0, 16), "2021-03-01 12:00");
    ASSERT_EQ(AutomationBridge::AdvanceClock(3600), "");
    EXPECT_EQ(DeviceClock::FormatLocal(DeviceClock::Now()).substr(0, 16), "2021-03-01 13:00");
    EXPECT_NE(AutomationBridge::SetClock("March first"), "");
    EXPECT_EQ(AutomationBridge::SetRemoteValues({{"ad_interval", 3}}), "");
    EXPECT_NE(AutomationBridge::SetRemoteValues(4), "");
}

}  // namespace

namespace {

// A write the disk refuses is an error, never {"ok":true,...}, and the value
// stored before stays the one read back.
TEST(AutomationBridgeDiskTest, AWriteTheDiskRefusedIsAnErrorAndTheOldValueStays) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder. A
    // leftover folder with the same name is removed first.
    const fs::path dir = fs::temp_directory_path() / ("revline-full-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::Store::Install(engine::ProfileStore::Open(dir / "profile.db"));
    ASSERT_TRUE(engine::Store::Current().persistent());
    ASSERT_EQ(AutomationBridge::SetProfileValue("totalCoin", "int", 500), "");
    const struct {
        const char* type;
        nlohmann::json value;
    } writes[] = {{"int", 900}, {"float", 1.5}, {"string", "x"}};
    {
        // The next log frame cannot be written whole.
        FileSizeLimit full(fs::file_size(dir / "profile.db-wal") + 100);
        // A SQLite log frame is a 24-byte header plus a page of at least 512 bytes, so 100 spare
        // bytes cannot hold one. The float and string writes also try to change the type of a key
        // that holds an int.
        for (const auto& w : writes) {
            std::string error = AutomationBridge::SetProfileValue("totalCoin", w.type, w.value);
            // rfind with position 0 tests for a prefix; the reason after the bracket is left open.
            EXPECT_EQ(error.rfind("setProfile totalCoin: the profile did not store it (", 0), 0u)
                << w.type << ": " << error;
        }
    }
    EXPECT_EQ(AutomationBridge::ProfileValue("totalCoin"), 500);
    EXPECT_EQ(AutomationBridge::SetProfileValue("totalCoin", "int", 700), "") << "space again";
    // Replaces the file's store before the file is opened again. In a single step, Open would run
    // as the argument while the old store was still installed.
    engine::Store::Install(engine::ProfileStore::OpenInMemory());
    engine::Store::Install(engine::ProfileStore::Open(dir / "profile.db"));
    EXPECT_EQ(AutomationBridge::ProfileValue("totalCoin"), 700);
    engine::Store::Install(nullptr);
    fs::remove_all(dir);
}

}  // namespace
