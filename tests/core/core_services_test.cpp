/*
 * Starts and stops the application's services against a throwaway directory and checks what they
 * load, store and tell the player. SetUp writes small settings and remote documents and points the
 * start options at them; the tests call CoreServices::Start and then read the values back through
 * the global Settings, RemoteConfig and Store. Because those are shared by the whole process,
 * TearDown puts them back before the directory goes.
 */
#include "core/core_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/automation_bridge.h"
#include "core/game_manager.h"
#include "engine/store/profile_store.h"
#include "publisher/orvex.h"
#include "publisher/remote_config.h"
#include "publisher/settings.h"

namespace fs = std::filesystem;

namespace {

class CoreServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directories.
        dir = fs::temp_directory_path() / ("revline-services-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "assets");
        std::ofstream(dir / "assets" / "settings.json") << R"({"rewardedAdSeconds": 2})";
        std::ofstream(dir / "assets" / "remote.json") << R"({"ad_interval": 40})";
        options.paths = engine::DataPaths::Under(dir / "profile");
        options.shippedSettings = dir / "assets" / "settings.json";
    }
    void TearDown() override {
        // Services stop and the store is uninstalled first, so that nothing still uses the files
        // when the directory is removed.
        CoreServices::Stop();
        engine::Store::Install(nullptr);
        RemoteConfig::GetInstance().Reset();
        Settings::Install(Settings());
        fs::remove_all(dir);
    }
    fs::path dir;
    CoreStartOptions options;
};

TEST_F(CoreServicesTest, StartWiresProfileOutboxRemoteValuesAndSettings) {
    EXPECT_EQ(CoreServices::Start(options), "");
    EXPECT_DOUBLE_EQ(Settings::Current().rewardedAdSeconds, 2.0);
    EXPECT_EQ(RemoteConfig::GetInstance().GetInt("ad_interval", 0), 40);
    GameManager::SetTotalCoin(75);
    Orvex::Event("user_changedGear", 1);
    // Stopping and uninstalling come before the checks below, which open the profile and the
    // outbox afresh from disk and so prove that the values were written there.
    CoreServices::Stop();
    engine::Store::Install(nullptr);

    EXPECT_EQ(engine::ProfileStore::Open(options.paths.profile())->GetInt("totalCoin"), 75);
    std::ostringstream out, err;
    EXPECT_EQ(AutomationBridge::PrintOutbox(options.paths.data / "outbox.db", out, err), 0);
    EXPECT_NE(out.str().find("\"name\":\"user_changedGear\""), std::string::npos);

    // --remote FILE replaces the bundled document.
    std::ofstream(dir / "mine.json") << R"({"ad_interval": 5})";
    options.remoteFile = dir / "mine.json";
    CoreServices::Start(options);
    EXPECT_EQ(RemoteConfig::GetInstance().GetInt("ad_interval", 0), 5);
}

TEST_F(CoreServicesTest, DamagedProfileGivesThePlayerOneLine) {
    fs::create_directories(options.paths.data);
    std::ofstream(options.paths.profile()) << "not a database at all, just text";
    std::string notice = CoreServices::Start(options);
    EXPECT_NE(notice.find("could not be read"), std::string::npos) << notice;
    EXPECT_TRUE(engine::Store::Current().persistent());
}

}  // namespace
