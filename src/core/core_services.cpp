/*
 * Brings up the core services in a fixed order: logging, settings, profile store, analytics
 * client, remote values, then ads. The installed Settings feed the analytics, remote and ad steps,
 * together with paths and flags from the start options. Stop shuts down the analytics client and
 * swaps the profile for an in-memory store.
 */
#include "core/core_services.h"

#include "engine/store/profile_store.h"
#include "publisher/bk_advertisement_manager.h"
#include "publisher/brisko_logger.h"
#include "publisher/orvex.h"
#include "publisher/remote_config.h"
#include "publisher/settings.h"

std::string CoreServices::Start(const CoreStartOptions& options) {
    BriskoLogger::ActivateDevelopmentLogs(options.devLogs);
    const std::filesystem::path userSettings = options.userSettings.empty()
                                                   ? options.paths.config / "settings.json"
                                                   : options.userSettings;
    Settings::Install(Settings::Load(options.shippedSettings, userSettings));
    // The settings must be installed before this line: the rest of Start reads them through this
    // reference.
    const Settings& s = Settings::Current();

    auto store = engine::ProfileStore::Open(options.paths.profile());
    // Copied before the store is moved into Install, after which `store` must not be used.
    std::string notice = store->notice();
    engine::Store::Install(std::move(store));

    OrvexOptions orvex;
    orvex.outboxFile = options.paths.data / "outbox.db";
    orvex.analyticsUrl = s.analyticsUrl;
    orvex.caFile = s.caFile;
    orvex.batchSize = s.analyticsBatchSize;
    orvex.retrySeconds = s.analyticsRetrySeconds;
    orvex.retryMaxSeconds = s.analyticsRetryMaxSeconds;
    orvex.iapBanned = s.iapBanned;
    orvex.iapBannedMessage = s.iapBannedMessage;
    Orvex::Start(orvex);

    RemoteSources remote;
    remote.overrideFile = options.remoteFile;
    remote.url = s.remoteConfigUrl;
    remote.cacheFile = options.paths.data / "remote-cache.json";
    std::filesystem::path bundled = s.remoteConfigFile;
    // A relative bundled path is taken inside the assets folder: "remote.json" becomes
    // assetsFolder / "remote.json". An absolute one is used as given.
    remote.bundledFile = bundled.is_absolute() ? bundled : s.assetsFolder / bundled;
    remote.caFile = s.caFile;
    remote.timeoutSeconds = s.remoteConfigTimeoutSeconds;
    RemoteConfig::GetInstance().LoadAtStart(remote);

    BKAdvertisementManager& ads = BKAdvertisementManager::Instance();
    ads.SetFill(s.adFillRewarded, s.adFillInterstitial, s.adFillBanner);
    ads.SetDurations(s.rewardedAdSeconds, s.interstitialAdSeconds);
    ads.SetAwaitAnswers(options.automation);
    return notice;
}

void CoreServices::Stop() {
    Orvex::Stop();
    // Closing the profile releases its lock, so a restart in the same process
    // (the automation `restart`) can open it again.
    engine::Store::Install(engine::ProfileStore::OpenInMemory());
}
