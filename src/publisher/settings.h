#pragma once
// The values the game calls settings: assets/settings.json as shipped, each
// key overridable by the user's settings file. A key of the wrong type or an
// unknown key is one warning naming it; the shipped value stands.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// One product of the local test store. Kind: 0 consumable, 1 non-consumable,
// 2 subscription; the group names what a purchase grants ("no_ads", "bundle",
// "event_ticket").
struct ProductSetting {
    std::string ProductId;
    std::string AttributionKey;
    int ProductType = 0;
    std::string ProductGroup;
    double Price = 0.99;
    std::string Currency = "USD";
};

struct Settings {
    // Services (empty address: the service is not used).
    std::string timeServiceUrl;   // https://host/v2/time; empty: the device clock is trusted
    std::string remoteConfigUrl;  // https JSON document of remote values
    std::string remoteConfigFile =
        "remote.json";  // bundled document, relative to the assets folder
    double remoteConfigTimeoutSeconds = 3.0;
    std::string analyticsUrl;  // https endpoint the outbox is uploaded to in batches
    int analyticsBatchSize = 50;
    double analyticsRetrySeconds = 2.0;  // first wait after a failed upload, doubled up to the max
    double analyticsRetryMaxSeconds = 300.0;
    std::string caFile;  // extra trusted certificates (PEM) for all requests
    std::string storePageUrl = "https://revline.invalid/store";

    // Publisher client.
    bool isOrvexActive = true;
    std::string mediationAppKey = "7e3a91c4";  // 8 hex digits
    // Attribution event tokens of the level milestones (6 characters each).
    std::map<std::string, std::string> attributionTokens = {
        {"level10", "r7k2qa"}, {"level20", "m3x9td"}, {"level30", "p5w1zc"}};
    bool iapBanned = false;
    std::string iapBannedMessage;

    // House ads.
    bool adFillRewarded = true;
    bool adFillInterstitial = true;
    bool adFillBanner = true;
    double rewardedAdSeconds = 5.0;  // countdown of the rewarded panel
    double interstitialAdSeconds = 3.0;

    // Game values named as settings.
    std::string coinCode = "417392864";
    std::string startingCoinsWord = "turbo";
    std::vector<ProductSetting> products = {
        {"revline.noads", "n4a8ds", 1, "no_ads", 2.99, "USD"},
        {"revline.bundle", "b6u2nd", 1, "bundle", 4.99, "USD"},
        {"revline.eventticket", "e8t3kt", 0, "event_ticket", 0.99, "USD"}};
    std::string notificationTime = "19:19";
    std::string notificationHeader;
    std::string notificationText;
    std::string SaveToken = "Revline";

    std::filesystem::path assetsFolder = "assets";  // where relative asset paths are resolved

    // The shipped file, then the user's file over it (either may be absent:
    // a missing shipped file is an error line, a missing user file is not).
    static Settings Load(const std::filesystem::path& shippedFile,
                         const std::filesystem::path& userFile = {});
    // Applies one JSON object over these values; `origin` names the file in warnings.
    void Apply(const nlohmann::json& object, const std::string& origin);

    static const Settings& Current();
    static void Install(Settings settings);
};
