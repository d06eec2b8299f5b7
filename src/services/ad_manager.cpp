/*
 * Decides when banners, interstitials and rewarded ads may run, and passes their results on to the
 * game. A scene's AdManager is a short-lived facade over a client that outlives it: Start copies
 * the remote settings, starts the client and attaches handlers, and OnDestroy detaches them. For a
 * rewarded ad, ShowRewarded remembers the placement, and the result callback later runs the reward
 * or decline operation registered for it. Those operations lie in file-level tables shared by all
 * facades, so they stay registered across scenes until cleared. The recorded no-ads purchase is
 * read afresh whenever a banner or interstitial is about to be shown.
 */
#include "services/ad_manager.h"

#include <array>
#include <string>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "publisher/bk_advertisement_manager.h"
#include "publisher/orvex.h"
#include "publisher/settings.h"
#include "services/analytics_event.h"

namespace {

using Type = AdManager::RewardedAdsType;

// Indexed by the enum value, so the order must follow RewardedAdsType; an entry left out would
// shift the later names and leave an empty one at the end. The texts go unchanged into event
// names, for example rw_NITRO_tapped, so correcting a spelling here, dotted capital letters
// included, would start a different event.
constexpr std::string_view kNames[AdManager::kRewardedAdsTypeCount] = {
    "SHOP_MONEY",
    "GIFTBOX_MONEY",
    "SKIP_LEVEL",
    "DRAG_MODE",
    "ON_THE_RUN",
    "CLAIMX3",
    "CHEST",
    "SPEED_UP_AGAIN",
    "TRY_TH\u0130S_CAR",
    "SET_TH\u0130S_CAR",
    "CONTINUE",
    "CONTINUE_FUEL",
    "ROCKET_LAUNCH",
    "NITRO",
    "GET_CAR",
    "GET_SPECIAL_CAR",
    "AD_FREE",
    "BONUS_LEVEL",
    "GET_CAR_ON_SHOP",
    "GET_UNIQCAR",
    "GET_UNIQCAR2",
    "GET_UNIQCAR3",
    "GET_UNIQCAR4",
    "GET_UNIQCAR5",
    "GET_UNIQCAR6",
    "GET_UNIQCAR7",
    "GET_UNIQCAR8",
    "GET_UNIQCAR9",
    "GET_ENVIRONMENT",
    "GET_ENVIRONMENT_POPUP",
    "UPGRADE_ENGINE",
    "UPGRADE_TRANMISSION",
    "UPGRADE_OFFLINE",
    "UPGRADE_COOLER",
    "UPGRADE_SPEEDOFGEAR",
    "UPGRADE_NITRO",
    "UPGRADE_OIL",
    "EVENT_JOIN",
    "EVENT_CONTINUE",
    "MORE_FUEL",
    "ADD_KEY",
    "UPGRADE_BRAKE",
    "UPGRADE_ACCELERATION",
};

// The operation each placement's finished ad runs; "" where there is none.
constexpr std::string_view kOperations[AdManager::kRewardedAdsTypeCount] = {
    "ShopHUD.WatchAdRewardTrigger",
    "GiftBox.WatchAdRewardTrigger",
    "CompletePanel.SkipLevelRewardTrigger",
    "DragModePopup.DragRewardTrigger",
    "OnTheRun.PlayOntherunTrigger",
    "CompletePanel.CompleteRewardTrigger(true)",
    "KeyPanelController.OpenAllButton",
    "CompletePanel.CompleteRewardTrigger(false)",
    "TryThisCar.OpenCar",
    "TryThisCar.SetCar",
    "ExplodePanel.ExplodePanelRewardedTrigger",
    "",
    "",
    "GameplayNitroPanel.NitroFillerRewardTrigger",
    "NewCarPanel.NewCarClaimRewardTrigger",
    "SpecialNewCar.NewCarTrigger",
    "NoAdsZone.RewardAdTrigger",
    "BonusLevel.BonusRewardTrigger",
    "ShopItem.SelectcarAfterRewarded",
    "ShopItem.Unicready29",
    "ShopItem.Unicready27",
    "ShopItem.Unicready28",
    "ShopItem.Unicready15",
    "ShopItem.Unicready16",
    "ShopItem.Unicready17",
    "ShopItem.Unicready30",
    "ShopItem.Unicready31",
    "ShopItem.Unicready32",
    "ModeItem.Claim",
    "EnviromentPopup.OpenEnviroment",
    "UpgradePanel engine reward",
    "UpgradePanel transmission reward",
    "",
    "UpgradePanel cooler reward",
    "UpgradePanel speed-of-gear reward",
    "UpgradePanel nitro reward",
    "",
    "EventScenePanel.GameStarter",
    "",
    "",
    "",
    "UpgradePanel brake reward",
    "UpgradePanel acceleration reward",
};

// One slot per placement: a later registration replaces the earlier one. An empty slot means that
// nothing is registered.
std::function<void()> g_rewards[AdManager::kRewardedAdsTypeCount];
std::function<void()> g_declines[AdManager::kRewardedAdsTypeCount];

// The facade whose result callback the client holds, so a facade going away
// clears only its own.
AdManager* g_callbackOwner = nullptr;

int Index(Type type) {
    return static_cast<int>(type);
}

// Guards the tables against enum values made by a cast from some other number; callers must test
// this before they index.
bool InRange(Type type) {
    return Index(type) >= 0 && Index(type) < AdManager::kRewardedAdsTypeCount;
}

// Puts the shared state back to that of a fresh start. g_staticsRegistered is left alone, because
// the registration with AppStatics still stands and must not be made twice.
void ResetStatics() {
    AdManager::Instance = nullptr;
    AdManager::mIsBannerNeedsToOpen = false;
    for (auto& reward : g_rewards) reward = nullptr;
    for (auto& decline : g_declines) decline = nullptr;
    g_callbackOwner = nullptr;
}

bool g_staticsRegistered = false;

// Called from Awake and from both setters, since an operation may be registered before any
// AdManager has awoken.
void EnsureStaticsRegistered() {
    if (g_staticsRegistered) return;
    engine::AppStatics::Register(ResetStatics);
    g_staticsRegistered = true;
}

// Runs a registered operation from a copy: it may register another in its
// place while it runs.
void RunOperation(const std::function<void()>& slot) {
    std::function<void()> operation = slot;
    // Callers test the slot first: calling an empty std::function throws std::bad_function_call.
    operation();
}

int Level() {
    return GameManager::Level();
}

float SecondsSinceStart() {
    return engine::Time::realtimeSinceStartup();
}

// The client's handlers of one facade. Each is built from the object and the
// member function, so an equal one built later removes it again.
struct ClientHandler {
    // A reference to the client's own event, so that adding or removing through this entry changes
    // the real event and not a copy.
    BriskoAction<>& event;
    const char* method;
    void (AdManager::*fn)();
};

// The same table serves adding and removing, so the two cannot drift apart. A new handler needs a
// row here and a larger array size.
std::array<ClientHandler, 6> ClientHandlers() {
    using Client = BKAdvertisementManager;
    return {{
        {Client::OnBriskoAdsSdkInitializedEvent, "LoadBanner", &AdManager::LoadBanner},
        {Client::OnBriskoAdsInterstitialShownEvent, "OnInterstitialShownEvent",
         &AdManager::OnInterstitialShownEvent},
        {Client::OnBriskoAdsRewardedVideoShownEvent, "RewardedShown", &AdManager::RewardedShown},
        {Client::OnBriskoAdsRewardedVideoClickedEvent, "RewardedClicked",
         &AdManager::RewardedClicked},
        {Client::OnBriskoAdsInterstitialClickedEvent, "InterstitialClicked",
         &AdManager::InterstitialClicked},
        {Client::OnBriskoAdsAdClickedEvent, "BannerClicked", &AdManager::BannerClicked},
    }};
}

}  // namespace

AdManager* AdManager::Instance = nullptr;
bool AdManager::mIsBannerNeedsToOpen = false;

AdManager::AdManager() : appkey(Settings::Current().mediationAppKey) {}

std::string_view AdManager::Name(RewardedAdsType type) {
    // The fallback keeps event names and log lines readable for a value outside the enum.
    return InRange(type) ? kNames[Index(type)] : std::string_view("UNKNOWN");
}

std::string_view AdManager::RewardOperationName(RewardedAdsType type) {
    // Empty for a placement without an operation and also for a value out of range, so the caller
    // cannot tell the two apart.
    return InRange(type) ? kOperations[Index(type)] : std::string_view();
}

// Replaces what the slot held. A value out of range is ignored, and an empty function has the same
// effect as clearing the slot.
void AdManager::SetRewardOperation(RewardedAdsType type, std::function<void()> reward) {
    EnsureStaticsRegistered();
    if (InRange(type)) g_rewards[Index(type)] = std::move(reward);
}

void AdManager::ClearRewardOperation(RewardedAdsType type) {
    // Empties the slot whoever filled it, so an owner that clears late also removes what a
    // successor has registered.
    if (InRange(type)) g_rewards[Index(type)] = nullptr;
}

// Gives a name for the error log. It does not limit SetDeclineOperation, which accepts any
// placement in range.
std::string_view AdManager::DeclineOperationName(RewardedAdsType type) {
    return type == RewardedAdsType::CONTINUE ? "ExplodePanel.ExplodePanelNoThanksHandleEvent"
                                             : std::string_view();
}

void AdManager::SetDeclineOperation(RewardedAdsType type, std::function<void()> decline) {
    EnsureStaticsRegistered();
    if (InRange(type)) g_declines[Index(type)] = std::move(decline);
}

void AdManager::ClearDeclineOperation(RewardedAdsType type) {
    if (InRange(type)) g_declines[Index(type)] = nullptr;
}

// ---- lifecycle ----------------------------------------------------------------

void AdManager::Awake() {
    EnsureStaticsRegistered();
    // The latest facade to awake takes over the pointer, even if an older one still exists;
    // OnDestroy of the older one then leaves it alone.
    Instance = this;
}

void AdManager::Start() {
    SetValues();
    // Despite its name, this flag means that ads are off for this scene, as SetValues has just
    // worked out. The early return also skips the milestone below.
    if (isEditorBuild) {
        // The client's banner outlives the scene that showed it: ads off now means it goes too.
        if (BannerArea) BannerArea->SetActive(false);
        // The client is called directly because ShowHideBanner returns before hiding anything when
        // isEditorBuild is set and there is no purchase.
        BKAdvertisementManager::Instance().hideBanner();
        return;
    }
    const int level = Level();
    if (level == 10 || level == 20 || level == 30) SendAttributionMilestone(level);
}

void AdManager::OnDestroy() {
    // The facade is rebuilt with every scene while the client lives on: a
    // handler or callback left behind would call into a destroyed object.
    RemoveClientHandlers();
    // The client has a single result callback. If a newer facade has already put its own there,
    // clearing it would lose that facade's ad results.
    if (g_callbackOwner == this) {
        BKAdvertisementManager::Instance().rewardedAdResultCallback = nullptr;
        g_callbackOwner = nullptr;
    }
    if (Instance == this) Instance = nullptr;
}

// Both calls pass false for setShow, so losing focus hides the banner without forgetting that it
// was wanted. With the flag true, the banner goes on leaving the app and returns on coming back;
// with it false, it stays hidden.
void AdManager::OnApplicationFocus(bool focused) {
    if (!focused)
        ShowHideBanner(false, false);
    else if (mIsBannerNeedsToOpen)
        ShowHideBanner(true, false);
}

// Copies the remote settings, so a later change there is not seen until this runs again. When
// removeAdsActive is set, the purchase alone decides whether ads are off and adsActive is not
// read; otherwise adsActive decides.
void AdManager::SetValues() {
    // 1-2. Time scale and the remote copies.
    RemoteConfigManager* remote = RemoteConfigManager::instance;
    // Without the remote settings the client is still started below, but the flag keeps LoadBanner
    // and ShowInterstitial from doing anything.
    if (!remote) {
        engine::Log::Error("ADS", "no RemoteConfigManager in the scene; ads stay off");
        isEditorBuild = true;
    } else {
        engine::Time::SetTimeScale(remote->time_scale);
        bannerActive = remote->is_banner_active;
        adInterval = remote->ad_interval;
        interstitialStartLevel = remote->interstitial_start_level;
        adLevelInterval = remote->ad_level_interval;
        // 3. With the remove-ads offer live, a no-ads purchase is what turns ads off.
        isEditorBuild =
            remote->removeAdsActive ? GameManager::NoAdsPurchased() == 1 : !remote->adsActive;
    }
    // 4-6. The client, its result callback and its events.
    BKAdvertisementManager& client = BKAdvertisementManager::Instance();
    client.init(appkey);
    client.rewardedAdResultCallback = [this](BKRewardedAdResult result) {
        RewardedAdResultCallback(result);
    };
    // Set together with the callback above, so that OnDestroy can tell whether the callback is
    // still this facade's.
    g_callbackOwner = this;
    AddClientHandlers();
    // 7.
    mIsBannerNeedsToOpen = true;
    // The client announces its start once, inside its first init, before any
    // handler above was added; every scene after the first finds it started.
    if (client.initialized()) LoadBanner();
}

void AdManager::AddClientHandlers() {
    // Keeps a second call from adding the handlers twice, which would count each shown or tapped
    // ad double.
    if (handlersAdded_) return;
    for (const ClientHandler& h : ClientHandlers())
        h.event.Add(BriskoHandler<>(h.method, this, h.fn));
    handlersAdded_ = true;
}

void AdManager::RemoveClientHandlers() {
    if (!handlersAdded_) return;
    for (const ClientHandler& h : ClientHandlers())
        h.event.Remove(BriskoHandler<>(h.method, this, h.fn));
    handlersAdded_ = false;
}

void AdManager::SendAttributionMilestone(int level) {
    // Level 10 gives the key "level10". A missing token and an empty one are treated alike: an
    // error is logged and nothing is sent.
    const std::string key = "level" + std::to_string(level);
    const auto& tokens = Settings::Current().attributionTokens;
    auto it = tokens.find(key);
    if (it == tokens.end() || it->second.empty()) {
        engine::Log::Error("ADS", "settings attributionTokens has no '{}'; milestone not sent",
                           key);
        return;
    }
    Orvex::Attribution(it->second, level);
}

// ---- rewarded ads ---------------------------------------------------------------

bool AdManager::IsRewardedReady() const {
    return BKAdvertisementManager::Instance().isRewardedVideoAvailable();
}

// The type has to be stored because the client's result does not say which placement it belongs
// to. A call for another type before that result arrives would redirect the reward. The tap is
// reported even when no ad is available; in that case no ad is shown and the banner is left as it
// is.
void AdManager::ShowRewarded(RewardedAdsType type) {
    rewardedAdsType = type;
    Orvex::Event("rw_" + std::string(Name(type)) + "_tapped", Level());
    BKAdvertisementManager& client = BKAdvertisementManager::Instance();
    if (!client.isRewardedVideoAvailable()) return;
    ShowHideBanner(false, false);
    client.showRewardedVideo();
}

void AdManager::RewardedAdResultCallback(BKRewardedAdResult result) {
    // Level and name are read before the operation runs, since it may change the level or the
    // stored type; the result sent at the end then still describes the ad that was watched.
    const int level = Level();
    const std::string name(Name(rewardedAdsType));
    if (result == BKRewardedAdResult::Finished) {
        // A watched rewarded ad restarts the interstitial clock.
        GameManager::SetLastIntersititalShowTime(SecondsSinceStart());
        Orvex::Event("rw_ad_completed", level);
        Orvex::Event("rw_" + name + "_completed", level);
        RunReward(rewardedAdsType);
    } else {
        // Any result other than finished or skipped counts as failed. A skipped ad for CONTINUE
        // sends rw_ad_skipped and rw_CONTINUE_skipped.
        const char* outcome = result == BKRewardedAdResult::Skipped ? "skipped" : "failed";
        const std::string event = std::string("rw_ad_") + outcome;
        Orvex::Event(event, level);
        Orvex::Event("rw_" + name + "_" + outcome, level);
        RunDecline(rewardedAdsType);
    }
    AnalyticsEvent::SendAdsResult(level, result, name);
    // ShowRewarded hid the banner, so each outcome ends by bringing it back, after the operation
    // has run and may have recorded a purchase.
    RestoreBanner();
}

// Runs the registered operation, or logs an error and grants nothing. The two messages separate a
// placement that has no operation in the table from one whose named operation nobody has
// registered.
void AdManager::RunReward(RewardedAdsType type) {
    if (!InRange(type)) return;
    if (g_rewards[Index(type)]) {
        RunOperation(g_rewards[Index(type)]);
        // Joining the event by an ad enters it; the panel's own start does not record that.
        if (type == RewardedAdsType::EVENT_JOIN) GameManager::SetInEvent(1);
        return;
    }
    const std::string_view operation = kOperations[Index(type)];
    if (operation.empty())
        engine::Log::Error("ADS", "rewarded ad {} has no reward operation; nothing granted",
                           Name(type));
    else
        engine::Log::Error("ADS", "rewarded ad {}: {} is not in this build; nothing granted",
                           Name(type), operation);
}

// Having nothing to run is normal here. An error is logged just for a placement that
// DeclineOperationName knows, which is CONTINUE.
void AdManager::RunDecline(RewardedAdsType type) {
    if (!InRange(type)) return;
    if (g_declines[Index(type)]) {
        RunOperation(g_declines[Index(type)]);
        return;
    }
    const std::string_view operation = DeclineOperationName(type);
    if (!operation.empty())
        engine::Log::Error("ADS", "rewarded ad {} not finished: {} is not in this build",
                           Name(type), operation);
}

void AdManager::RestoreBanner() {
    // A player without ads keeps the strip closed: the no-ads state may have
    // come after the scene's set-up, so it is read here as on every banner call.
    if (GameManager::NoAdsPurchased() == 1) {
        // With the purchase recorded, ShowHideBanner hides both the strip and the client's banner
        // whatever its arguments are.
        ShowHideBanner(false, false);
        return;
    }
    if (bannerActive && !isEditorBuild) {
        BKAdvertisementManager::Instance().showBanner();
        if (BannerArea) BannerArea->SetActive(true);
    }
}

// ---- interstitials ----------------------------------------------------------------

void AdManager::ShowInterstitial(bool decreaseLevelForEvent) {
    BKAdvertisementManager& client = BKAdvertisementManager::Instance();
    const int level = Level();
    // Every test in this order; the first that fails ends it silently.
    if (GameManager::NoAdsPurchased() == 1) return;
    // The start level itself is still free of ads: with a start level of 5, level 6 is the first
    // that can show one.
    if (level <= interstitialStartLevel || isEditorBuild) return;
    // More than adInterval seconds must have passed, so at exactly 30 of 30 the ad is still held
    // back. A finished rewarded ad also sets this time and so delays the next interstitial.
    if (SecondsSinceStart() - GameManager::LastIntersititalShowTime() <=
        static_cast<float>(adInterval))
        return;
    if (!client.isInterstitialReady()) return;
    // With an interval of 2 and the last ad at level 6, level 7 is refused and level 8 passes.
    if (level - GameManager::LastIntersititalShowLevel() < adLevelInterval) return;

    // The level is stored at the request, while the time is stored in OnInterstitialShownEvent,
    // once the client reports the ad as shown.
    GameManager::SetLastIntersititalShowLevel(level);
    ShowHideBanner(false, false);
    client.showInterstitial();
    // The parameter changes the reported number alone: at level 8 the event says 7, while 8 has
    // been stored as the last ad level.
    Orvex::Event("int_ad_impression", decreaseLevelForEvent ? level - 1 : level);
}

void AdManager::OnInterstitialShownEvent() {
    // ShowInterstitial hid the banner without touching the flag, so the flag still holds the
    // earlier wish and is applied again here.
    ShowHideBanner(mIsBannerNeedsToOpen, true);
    GameManager::SetLastIntersititalShowTime(SecondsSinceStart());
}

// ---- the banner -----------------------------------------------------------------

void AdManager::LoadBanner() {
    if (GameManager::NoAdsPurchased() == 1) {
        // A banner an earlier scene showed goes with the purchase.
        ShowHideBanner(false, false);
        return;
    }
    if (!bannerActive || isEditorBuild) return;
    BKAdvertisementManager::Instance().loadBanner();
    // Must be set before the next call, because ShowHideBanner does nothing for a player without
    // the purchase while this is false.
    mBannerLoaded = true;
    ShowHideBanner(mIsBannerNeedsToOpen, true);
}

// Shows or hides the strip and the client's banner together. `setShow` tells whether `show` is a
// lasting wish to remember or a passing change, as for an ad or a loss of focus.
void AdManager::ShowHideBanner(bool show, bool setShow) {
    BKAdvertisementManager& client = BKAdvertisementManager::Instance();
    // The purchase is read on every call, so it takes effect at once, whatever the remote flags.
    if (GameManager::NoAdsPurchased() == 1) {
        if (BannerArea) BannerArea->SetActive(false);
        client.hideBanner();
        return;
    }
    // Stored before the early return below, so a wish made before the banner has loaded is kept
    // and is applied by LoadBanner, unless SetValues sets it anew in between.
    if (setShow) mIsBannerNeedsToOpen = show;
    if (!mBannerLoaded || isEditorBuild) return;
    if (show) {
        // Showing needs both the strip's object and the remote switch; hiding needs neither, so a
        // banner can be taken down even when BannerArea is missing.
        if (BannerArea && bannerActive) {
            BannerArea->SetActive(true);
            client.showBanner();
        }
    } else {
        if (BannerArea) BannerArea->SetActive(false);
        client.hideBanner();
    }
}

// ---- analytics of the client's events -------------------------------------------

void AdManager::RewardedShown() {
    Orvex::Event("rw_ad_impression", Level());
}
void AdManager::RewardedClicked() {
    Orvex::Event("rw_ad_tapped", Level());
}
void AdManager::InterstitialClicked() {
    Orvex::Event("int_ad_tapped", Level());
}
void AdManager::BannerClicked() {
    Orvex::Event("banner_ad_tapped", Level());
}
