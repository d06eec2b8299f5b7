#include "publisher/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

TEST(SettingsTest, UserFileOverridesKeyByKeyAndBadKeysAreNamed) {
    fs::path dir = fs::temp_directory_path() / ("revline-settings-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "settings.json")
        << R"({"isOrvexActive": true, "rewardedAdSeconds": 5, "coinCode": "417392864"})";
    std::ofstream(dir / "user.json")
        << R"({"rewardedAdSeconds": 1.5, "isOrvexActive": "no", "volume": 3})";
    LogCapture log;
    Settings s = Settings::Load(dir / "settings.json", dir / "user.json");
    EXPECT_DOUBLE_EQ(s.rewardedAdSeconds, 1.5);
    EXPECT_TRUE(s.isOrvexActive);
    EXPECT_EQ(s.coinCode, "417392864");
    EXPECT_EQ(s.assetsFolder, dir);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "setting 'isOrvexActive' has the wrong type (\"no\")"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown setting 'volume'"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);  // a missing user file would not be an error either
    Settings::Load(dir / "settings.json", dir / "absent.json");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    fs::remove_all(dir);
}

TEST(SettingsTest, ShippedSettingsFileIsValid) {
    LogCapture log;
    Settings s = Settings::Load(fs::path(REVLINE_SOURCE_DIR) / "assets" / "settings.json");
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(s.isOrvexActive);
    EXPECT_EQ(s.mediationAppKey.size(), 8u);
    std::ifstream remote(s.assetsFolder / s.remoteConfigFile);
    EXPECT_TRUE(remote.good());
}
