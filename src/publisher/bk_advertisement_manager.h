#pragma once
// The ad mediation client as a house-ad provider: no ad network is reachable,
// so a rewarded ad is a full-screen panel with a countdown (closing it early
// is Skipped, no fill is Failed, watching to the end Finished), an
// interstitial a panel that closes itself, a banner a strip. Fill comes from
// the settings and the automation `adFill` command; under automation a
// rewarded ad waits on screen for the `ad` command.
//
// This class draws nothing: the front end shows state() and calls Answer(),
// CloseInterstitial() and the Click functions.
#include <functional>
#include <optional>
#include <string>

#include "publisher/brisko_action.h"

enum class BKRewardedAdResult { Failed = 0, Skipped = 1, Finished = 2 };

enum class HouseAdKind { None, Rewarded, Interstitial };

// What the client knows of one shown ad, for revenue reporting. A house ad
// earns nothing, and says so exactly.
struct ImpressionData {
    std::string adNetwork;
    std::string adUnit;
    std::string instanceName;
    double revenue = 0.0;
    std::string precision;
};

struct HouseAdState {
    HouseAdKind showing = HouseAdKind::None;
    double secondsLeft = 0.0;       // countdown of the panel on screen
    bool waitingForAnswer = false;  // a rewarded panel held for the automation `ad` command
    bool bannerLoaded = false;
    bool bannerVisible = false;
};

class BKAdvertisementManager {
  public:
    static BKAdvertisementManager& Instance();

    // Once; raises OnBriskoAdsSdkInitializedEvent. Later calls are ignored.
    void init(const std::string& appKey);
    // Called once after each showRewardedVideo(), on the main thread in a later frame.
    std::function<void(BKRewardedAdResult)> rewardedAdResultCallback;

    bool isRewardedVideoAvailable() const;
    bool isInterstitialReady() const;
    void showRewardedVideo();
    void showInterstitial();
    void loadBanner();
    void showBanner();
    void hideBanner();

    static BriskoAction<> OnBriskoAdsSdkInitializedEvent;
    static BriskoAction<> OnBriskoAdsInterstitialShownEvent;
    static BriskoAction<> OnBriskoAdsInterstitialClickedEvent;
    static BriskoAction<> OnBriskoAdsRewardedVideoShownEvent;
    static BriskoAction<> OnBriskoAdsRewardedVideoClickedEvent;
    static BriskoAction<> OnBriskoAdsAdClickedEvent;
    // Every rewarded ad or interstitial put on screen, with its revenue data.
    static BriskoAction<const ImpressionData&> OnBriskoAdsImpressionDataEvent;
    // The mediation platform's name, as revenue reports give it.
    static constexpr const char* kPlatformName = "BriskoAds";

    // ---- the house-ad panel -------------------------------------------------
    const HouseAdState& state() const { return state_; }
    bool initialized() const { return initialized_; }
    // Ends the rewarded panel with `result` (close button: Skipped; automation:
    // any). Empty on success, otherwise why nothing was on screen to answer.
    std::string Answer(BKRewardedAdResult result);
    void CloseInterstitial();
    void ClickAd();  // a tap on the rewarded or interstitial panel
    void ClickBanner();

    // Which kinds have fill; absent arguments keep their value.
    void SetFill(std::optional<bool> rewarded, std::optional<bool> interstitial,
                 std::optional<bool> banner = std::nullopt);
    void SetDurations(double rewardedSeconds, double interstitialSeconds);
    // Under automation a finished countdown does not end the rewarded ad.
    void SetAwaitAnswers(bool await) { awaitAnswers_ = await; }
    // Advances the panel's countdown; the pump calls it every frame.
    void Tick(double unscaledSeconds);
    // Back to the state before init (an application restart, tests).
    void Reset();

  private:
    void Deliver(BKRewardedAdResult result);

    HouseAdState state_;
    bool initialized_ = false;
    bool fillRewarded_ = true;
    bool fillInterstitial_ = true;
    bool fillBanner_ = true;
    bool awaitAnswers_ = false;
    double rewardedSeconds_ = 5.0;
    double interstitialSeconds_ = 3.0;
};
