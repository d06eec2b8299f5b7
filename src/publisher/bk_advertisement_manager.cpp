/*
 * Runs at most one full-screen house ad at a time, with an independent banner, all from the shared
 * state_. A show call fills in that state and raises its events; Tick then counts down and ends
 * the ad, unless a rewarded one is being held for Answer. A rewarded result, a refusal included,
 * goes through Deliver, which posts it to PublisherPump so that the callback does not run inside
 * the show call. init has to come first: until then ads are refused and a banner does not load.
 */
#include "publisher/bk_advertisement_manager.h"

#include "engine/core/app_statics.h"
#include "engine/core/log.h"
#include "publisher/publisher_pump.h"

namespace {
constexpr const char* kModule = "ADS";
const char* ResultName(BKRewardedAdResult r) {
    switch (r) {
        case BKRewardedAdResult::Failed:
            return "Failed";
        case BKRewardedAdResult::Skipped:
            return "Skipped";
        case BKRewardedAdResult::Finished:
            return "Finished";
    }
    // Reached only by a value outside the enum; with no default in the switch, a compiler can warn
    // about a result left unnamed.
    return "?";
}
}  // namespace

BriskoAction<> BKAdvertisementManager::OnBriskoAdsSdkInitializedEvent;
BriskoAction<> BKAdvertisementManager::OnBriskoAdsInterstitialShownEvent;
BriskoAction<> BKAdvertisementManager::OnBriskoAdsInterstitialClickedEvent;
BriskoAction<> BKAdvertisementManager::OnBriskoAdsRewardedVideoShownEvent;
BriskoAction<> BKAdvertisementManager::OnBriskoAdsRewardedVideoClickedEvent;
BriskoAction<> BKAdvertisementManager::OnBriskoAdsAdClickedEvent;
BriskoAction<const ImpressionData&> BKAdvertisementManager::OnBriskoAdsImpressionDataEvent;

// An application restart starts with no panel on screen and no answer on its
// way: an ad left open would otherwise cover the next start screen.
const bool staticsRegistered = engine::AppStatics::Register([] {
    BKAdvertisementManager::Instance().Reset();
    // A posted result looks up the callback when it runs, so one left in the queue could reach the
    // callback set after the restart.
    PublisherPump::Clear();
});

BKAdvertisementManager& BKAdvertisementManager::Instance() {
    static BKAdvertisementManager instance;
    return instance;
}

void BKAdvertisementManager::init(const std::string& appKey) {
    if (initialized_) return;
    if (appKey.empty())
        engine::Log::Warning(kModule, "init without a mediation key; house ads only");
    // Set before the event is raised, so a handler can already show an ad.
    initialized_ = true;
    PublisherPump::EnsureInstalled();
    OnBriskoAdsSdkInitializedEvent.Invoke();
}

bool BKAdvertisementManager::isRewardedVideoAvailable() const {
    return initialized_ && fillRewarded_ && state_.showing == HouseAdKind::None;
}

bool BKAdvertisementManager::isInterstitialReady() const {
    return initialized_ && fillInterstitial_ && state_.showing == HouseAdKind::None;
}

void BKAdvertisementManager::showRewardedVideo() {
    if (!isRewardedVideoAvailable()) {
        // No fill (or one already on screen) is the load error of a network: Failed.
        Deliver(BKRewardedAdResult::Failed);
        return;
    }
    state_.showing = HouseAdKind::Rewarded;
    state_.secondsLeft = rewardedSeconds_;
    // Copied when the ad is shown: a later SetAwaitAnswers affects the next rewarded ad, not this
    // one.
    state_.waitingForAnswer = awaitAnswers_;
    PublisherPump::EnsureInstalled();
    OnBriskoAdsRewardedVideoShownEvent.Invoke();
    OnBriskoAdsImpressionDataEvent.Invoke(
        ImpressionData{"house", "Rewarded", "house_rewarded", 0.0, "exact"});
}

void BKAdvertisementManager::showInterstitial() {
    // Unlike a refused rewarded ad, a refused interstitial reports nothing to the caller.
    if (!isInterstitialReady()) return;
    state_.showing = HouseAdKind::Interstitial;
    state_.secondsLeft = interstitialSeconds_;
    PublisherPump::EnsureInstalled();
    OnBriskoAdsInterstitialShownEvent.Invoke();
    OnBriskoAdsImpressionDataEvent.Invoke(
        ImpressionData{"house", "Interstitial", "house_interstitial", 0.0, "exact"});
}

void BKAdvertisementManager::loadBanner() {
    state_.bannerLoaded = initialized_ && fillBanner_;
}
void BKAdvertisementManager::showBanner() {
    // Showing before a successful loadBanner leaves the banner hidden, and a later load does not
    // reveal it without another call here.
    state_.bannerVisible = state_.bannerLoaded;
}
void BKAdvertisementManager::hideBanner() {
    state_.bannerVisible = false;
}

std::string BKAdvertisementManager::Answer(BKRewardedAdResult result) {
    if (state_.showing != HouseAdKind::Rewarded) return "no rewarded ad is on screen";
    // The panel is cleared before the result goes out, which also makes a second Answer return the
    // error text. The banner flags are carried over because the banner outlives the panel.
    state_ = HouseAdState{HouseAdKind::None, 0.0, false, state_.bannerLoaded, state_.bannerVisible};
    Deliver(result);
    return {};
}

void BKAdvertisementManager::CloseInterstitial() {
    if (state_.showing == HouseAdKind::Interstitial) state_.showing = HouseAdKind::None;
    state_.secondsLeft = 0.0;
}

void BKAdvertisementManager::ClickAd() {
    if (state_.showing == HouseAdKind::Rewarded) OnBriskoAdsRewardedVideoClickedEvent.Invoke();
    if (state_.showing == HouseAdKind::Interstitial) OnBriskoAdsInterstitialClickedEvent.Invoke();
}

void BKAdvertisementManager::ClickBanner() {
    if (state_.bannerVisible) OnBriskoAdsAdClickedEvent.Invoke();
}

void BKAdvertisementManager::SetFill(std::optional<bool> rewarded, std::optional<bool> interstitial,
                                     std::optional<bool> banner) {
    if (rewarded) fillRewarded_ = *rewarded;
    if (interstitial) fillInterstitial_ = *interstitial;
    if (banner) {
        fillBanner_ = *banner;
        // Losing fill takes down a banner already on screen; regaining it needs loadBanner and
        // showBanner again.
        if (!fillBanner_) state_.bannerLoaded = state_.bannerVisible = false;
    }
}

void BKAdvertisementManager::SetDurations(double rewardedSeconds, double interstitialSeconds) {
    // Zero or less becomes 0, which ends the ad at the next Tick. An ad on screen keeps the time
    // it started with.
    rewardedSeconds_ = rewardedSeconds > 0 ? rewardedSeconds : 0.0;
    interstitialSeconds_ = interstitialSeconds > 0 ? interstitialSeconds : 0.0;
}

void BKAdvertisementManager::Tick(double unscaledSeconds) {
    if (state_.showing == HouseAdKind::None) return;
    // Clamped at zero: 0.01 s left and a 0.016 s frame give 0, not -0.006. A held rewarded ad then
    // stays at 0 until Answer is called.
    state_.secondsLeft = std::max(0.0, state_.secondsLeft - unscaledSeconds);
    if (state_.secondsLeft > 0.0) return;
    if (state_.showing == HouseAdKind::Interstitial) {
        CloseInterstitial();
    } else if (!state_.waitingForAnswer) {
        Answer(BKRewardedAdResult::Finished);
    }
}

void BKAdvertisementManager::Deliver(BKRewardedAdResult result) {
    engine::Log::Info(kModule, "rewarded ad: {}", ResultName(result));
    // The callback is read when the post runs, not now, so one replaced or cleared in the meantime
    // is respected.
    PublisherPump::Post([this, result] {
        if (rewardedAdResultCallback) rewardedAdResultCallback(result);
    });
}

void BKAdvertisementManager::Reset() {
    // Fill flags and durations keep their values; only the ad and banner state, the init flag,
    // answer holding and the callback are reset.
    state_ = HouseAdState{};
    initialized_ = false;
    awaitAnswers_ = false;
    rewardedAdResultCallback = nullptr;
}
