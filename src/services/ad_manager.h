#pragma once
// The one door to ads: screens ask for a rewarded ad by naming its placement,
// and the placement's owner has registered the reward that runs when the ad
// is watched to the end. The facade also paces interstitials and keeps the
// banner in step with the no-ads state. One per scene (`Instance`).
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"

enum class BKRewardedAdResult;

namespace engine {
class GameObject;
}

class AdManager : public engine::Behaviour {
  public:
    // Placements, in their fixed order; the names go into analytics event
    // names unchanged (the dotted capital of TRY_THİS_CAR included).
    enum class RewardedAdsType {
        SHOP_MONEY,
        GIFTBOX_MONEY,
        SKIP_LEVEL,
        DRAG_MODE,
        ON_THE_RUN,
        CLAIMX3,
        CHEST,
        SPEED_UP_AGAIN,
        TRY_THİS_CAR,
        SET_THİS_CAR,
        CONTINUE,
        CONTINUE_FUEL,
        ROCKET_LAUNCH,
        NITRO,
        GET_CAR,
        GET_SPECIAL_CAR,
        AD_FREE,
        BONUS_LEVEL,
        GET_CAR_ON_SHOP,
        GET_UNIQCAR,
        GET_UNIQCAR2,
        GET_UNIQCAR3,
        GET_UNIQCAR4,
        GET_UNIQCAR5,
        GET_UNIQCAR6,
        GET_UNIQCAR7,
        GET_UNIQCAR8,
        GET_UNIQCAR9,
        GET_ENVIRONMENT,
        GET_ENVIRONMENT_POPUP,
        UPGRADE_ENGINE,
        UPGRADE_TRANMISSION,
        UPGRADE_OFFLINE,
        UPGRADE_COOLER,
        UPGRADE_SPEEDOFGEAR,
        UPGRADE_NITRO,
        UPGRADE_OIL,
        EVENT_JOIN,
        EVENT_CONTINUE,
        MORE_FUEL,
        ADD_KEY,
        UPGRADE_BRAKE,
        UPGRADE_ACCELERATION,
    };
    static constexpr int kRewardedAdsTypeCount = 43;
    static std::string_view Name(RewardedAdsType type);

    static AdManager* Instance;
    // Whether the banner ought to be visible; survives scene loads.
    static bool mIsBannerNeedsToOpen;

    RewardedAdsType rewardedAdsType = RewardedAdsType::SHOP_MONEY;  // the ad in flight
    bool isEditorBuild = false;                                     // ads are off for this run
    bool bannerActive = false;
    int adInterval = 0;  // seconds
    int interstitialStartLevel = 0;
    int adLevelInterval = 0;
    bool mBannerLoaded = false;
    engine::GameObject* BannerArea = nullptr;
    // The mediation key handed to the client; taken from the settings, 8 hex digits.
    std::string appkey;

    AdManager();

    // ---- what a placement's reward is ----
    // The screen owning a placement registers the operation a finished ad
    // runs (from its Awake; registering again replaces it, and the owner
    // clears it when it goes). The operation's name is fixed per placement,
    // for the log when nothing is registered: "" for placements that have none.
    static void SetRewardOperation(RewardedAdsType type, std::function<void()> reward);
    static void ClearRewardOperation(RewardedAdsType type);
    static std::string_view RewardOperationName(RewardedAdsType type);

    // ---- what an ad that was not watched to the end does ----
    // Most placements simply grant nothing; the continue placement closes the
    // explosion panel as declined, and that panel registers the operation here
    // the same way rewards are registered. "" for placements with no fixed one.
    static void SetDeclineOperation(RewardedAdsType type, std::function<void()> decline);
    static void ClearDeclineOperation(RewardedAdsType type);
    static std::string_view DeclineOperationName(RewardedAdsType type);

    bool IsRewardedReady() const;
    // Whether the facade exists and has a rewarded ad ready: what the ad buttons ask.
    static bool RewardedReadyNow() { return Instance && Instance->IsRewardedReady(); }
    void ShowRewarded(RewardedAdsType type);
    // The client's answer to the rewarded ad on screen.
    void RewardedAdResultCallback(BKRewardedAdResult result);

    // An interstitial if the pacing allows it, otherwise nothing. The event
    // reports the level less 1 when `decreaseLevelForEvent` (callers that run
    // after the level counter moved on).
    void ShowInterstitial(bool decreaseLevelForEvent);
    // Shows or hides the banner; `setShow` also records the wish for later scenes.
    void ShowHideBanner(bool show, bool setShow);
    // Requests the banner once the client has started (no-ads, banner off and ads off: nothing).
    void LoadBanner();
    // Hooks several screens call; there is no cross-promotion, so they do nothing.
    void ShowCrossPromoPanel() {}
    void HideCrossPromoPanel() {}

    // ---- handlers given to the client ----
    void OnInterstitialShownEvent();
    void RewardedShown();
    void RewardedClicked();
    void InterstitialClicked();
    void BannerClicked();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

  private:
    // The first-frame set-up: time scale, remote copies, whether ads are on,
    // the client's start and handlers.
    void SetValues();
    // Runs the reward of `type`; without one it logs which operation is missing and grants nothing.
    void RunReward(RewardedAdsType type);
    // The decline of `type` after a skipped or failed ad, if it has one.
    void RunDecline(RewardedAdsType type);
    // After a rewarded ad, with the banner on and ads on: the banner again.
    void RestoreBanner();
    // Attribution milestones on levels 10, 20 and 30, one token each from the settings.
    void SendAttributionMilestone(int level);
    void AddClientHandlers();
    void RemoveClientHandlers();
    bool handlersAdded_ = false;
};
