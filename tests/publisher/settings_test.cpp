/*
 * Verifies how settings are layered from built-in defaults, a main file and an optional user file,
 * and how bad values are handled. A rejected value leaves the earlier layer in place and is named
 * in a warning, so the tests check both the resulting fields and the captured log. The shipped
 * file is loaded as well, and must produce no complaints.
 */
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
    // The user's "no" is a string where a boolean is needed, so the value from the main file
    // stands.
    EXPECT_TRUE(s.isOrvexActive);
    EXPECT_EQ(s.coinCode, "417392864");
    // The assets folder is taken from where the main settings file lies, not from a key in it.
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
    // The remote document's name is relative to the assets folder, so this also shows that the
    // shipped settings point at a file that exists.
    std::ifstream remote(s.assetsFolder / s.remoteConfigFile);
    EXPECT_TRUE(remote.good());
}

// A product list with one bad entry is refused whole: a store half-read from
// it would sell some products under the wrong kind or price.
TEST(SettingsTest, ProductListIsReadWholeOrNotAtAll) {
    // The built-in list, kept as the reference for what must remain after a refusal.
    const std::vector<ProductSetting> shipped = Settings().products;
    // The refused lists cover an empty id after a good entry, an unknown type, a negative price, a
    // four-letter currency, a missing id, and an object in place of the array.
    const struct Case {
        const char* list;
        bool accepted;
    } cases[] = {
        {R"([{"ProductId": "a", "ProductType": 1, "ProductGroup": "no_ads", "Price": 1.5,
              "Currency": "EUR"}])",
         true},
        {R"([{"ProductId": "a", "ProductType": 0}])", true},
        {R"([{"ProductId": "a", "ProductType": 1}, {"ProductId": "", "ProductType": 1}])", false},
        {R"([{"ProductId": "a", "ProductType": 3}])", false},
        {R"([{"ProductId": "a", "ProductType": 1, "Price": -1}])", false},
        {R"([{"ProductId": "a", "ProductType": 1, "Currency": "EURO"}])", false},
        {R"([{"ProductType": 1}])", false},
        {R"({"ProductId": "a"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        LogCapture log;
        // A fresh object per case, so a list accepted earlier cannot pass for the built-in one.
        Settings s;
        s.Apply(nlohmann::json::parse(std::string(R"({"products": )") + c.list + "}"), "test");
        EXPECT_EQ(log.Contains(LogLevel::Warning, "setting 'products' has the wrong type"),
                  !c.accepted);
        if (c.accepted) {
            ASSERT_EQ(s.products.size(), 1u);
            EXPECT_EQ(s.products[0].ProductId, "a");
        } else {
            // In the third case the first entry is valid, so a reader that kept good entries would
            // leave one product "a" here.
            ASSERT_EQ(s.products.size(), shipped.size());
            EXPECT_EQ(s.products[0].ProductId, shipped[0].ProductId);
        }
    }
    // The loop checks only ids; this pass confirms that price, currency and type reach their
    // fields.
    Settings s;
    s.Apply(
        nlohmann::json::parse(
            R"({"products": [{"ProductId": "a", "ProductType": 1, "Price": 1.5, "Currency": "EUR"}]})"),
        "test");
    EXPECT_DOUBLE_EQ(s.products[0].Price, 1.5);
    EXPECT_EQ(s.products[0].Currency, "EUR");
    EXPECT_EQ(s.products[0].ProductType, 1);
}
