#include "services/ad_manager.h"

#include <string>

#include "core/game_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "publisher/bk_advertisement_manager.h"
#include "publisher/orvex.h"

namespace {

using Type = AdManager::RewardedAdsType;

constexpr std::string_view kNames[AdManager::kRewardedAdsTypeCount] = {
    "SHOP_MONEY", "GIFTBOX_MONEY", "SKIP_LEVEL", "DRAG_MODE", "ON_THE_RUN", "CLAIMX3", "CHEST",
    "SPEED_UP_AGAIN", "TRY_TH\u0130S_CAR", "SET_TH\u0130S_CAR", "CONTINUE", "CONTINUE_FUEL",
    "ROCKET_LAUNCH", "NITRO", "GET_CAR", "GET_SPECIAL_CAR", "AD_FREE", "BONUS_LEVEL",
    "GET_CAR_ON_SHOP", "GET_UNIQCAR", "GET_UNIQCAR2", "GET_UNIQCAR3", "GET_UNIQCAR4",
    "GET_UNIQCAR5", "GET_UNIQCAR6", "GET_UNIQCAR7", "GET_UNIQCAR8", "GET_UNIQCAR9",
    "GET_ENVIRONMENT", "GET_ENVIRONMENT_POPUP", "UPGRADE_ENGINE", "UPGRADE_TRANMISSION",
    "UPGRADE_OFFLINE", "UPGRADE_COOLER", "UPGRADE_SPEEDOFGEAR", "UPGRADE_NITRO", "UPGRADE_OIL",
    "EVENT_JOIN", "EVENT_CONTINUE", "MORE_FUEL", "ADD_KEY", "UPGRADE_BRAKE",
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

std::function<void()> g_rewards[AdManager::kRewardedAdsTypeCount];
std::function<void()> g_declines[AdManager::kRewardedAdsTypeCount];

int Index(Type type) {
    return static_cast<int>(type);
}

bool InRange(Type type) {
    return Index(type) >= 0 && Index(type) < AdManager::kRewardedAdsTypeCount;
}

void ResetStatics() {
    AdManager::Instance = nullptr;
    AdManager::mIsBannerNeedsToOpen = false;
    for (auto& reward : g_rewards) reward = nullptr;
    for (auto& decline : g_declines) decline = nullptr;
}

bool g_staticsRegistered = false;

}  // namespace

AdManager* AdManager::Instance = nullptr;
bool AdManager::mIsBannerNeedsToOpen = false;

std::string_view AdManager::Name(RewardedAdsType type) {
    return InRange(type) ? kNames[Index(type)] : std::string_view("UNKNOWN");
}

std::string_view AdManager::RewardOperationName(RewardedAdsType type) {
    return InRange(type) ? kOperations[Index(type)] : std::string_view();
}

void AdManager::SetRewardOperation(RewardedAdsType type, std::function<void()> reward) {
    if (!g_staticsRegistered) {
        engine::AppStatics::Register(ResetStatics);
        g_staticsRegistered = true;
    }
    if (InRange(type)) g_rewards[Index(type)] = std::move(reward);
}

void AdManager::ClearRewardOperation(RewardedAdsType type) {
    if (InRange(type)) g_rewards[Index(type)] = nullptr;
}

void AdManager::SetDeclineOperation(RewardedAdsType type, std::function<void()> decline) {
    if (!g_staticsRegistered) {
        engine::AppStatics::Register(ResetStatics);
        g_staticsRegistered = true;
    }
    if (InRange(type)) g_declines[Index(type)] = std::move(decline);
}

void AdManager::ClearDeclineOperation(RewardedAdsType type) {
    if (InRange(type)) g_declines[Index(type)] = nullptr;
}

void AdManager::Awake() {
    if (!g_staticsRegistered) {
        engine::AppStatics::Register(ResetStatics);
        g_staticsRegistered = true;
    }
    Instance = this;
}

void AdManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool AdManager::IsRewardedReady() const {
    return BKAdvertisementManager::Instance().isRewardedVideoAvailable();
}

void AdManager::ShowRewarded(RewardedAdsType type) {
    rewardedAdsType = type;
    Orvex::Event("rw_" + std::string(Name(type)) + "_tapped", GameManager::Level());
    BKAdvertisementManager& client = BKAdvertisementManager::Instance();
    if (!client.isRewardedVideoAvailable()) return;
    client.hideBanner();
    if (BannerArea) BannerArea->SetActive(false);
    client.showRewardedVideo();
}

void AdManager::RewardedAdResultCallback(BKRewardedAdResult result) {
    const int level = GameManager::Level();
    const std::string name(Name(rewardedAdsType));
    if (result == BKRewardedAdResult::Finished) {
        GameManager::SetLastIntersititalShowTime(
            engine::Time::realtimeSinceStartup());
        Orvex::Event("rw_ad_completed", level);
        Orvex::Event("rw_" + name + "_completed", level);
        RunReward(rewardedAdsType);
    } else {
        const char* outcome = result == BKRewardedAdResult::Skipped ? "skipped" : "failed";
        Orvex::Event(std::string("rw_ad_") + outcome, level);
        Orvex::Event("rw_" + name + "_" + outcome, level);
        if (InRange(rewardedAdsType) && g_declines[Index(rewardedAdsType)]) {
            std::function<void()> decline = g_declines[Index(rewardedAdsType)];
            decline();
        } else if (rewardedAdsType == RewardedAdsType::CONTINUE) {
            engine::Log::Debug("ADS", "declined continue: no explosion panel to close");
        }
    }
    RestoreBanner();
}

void AdManager::RunReward(RewardedAdsType type) {
    if (!InRange(type)) return;
    if (g_rewards[Index(type)]) {
        // Copied first: a reward may register another, replacing this one mid-call.
        std::function<void()> reward = g_rewards[Index(type)];
        reward();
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

void AdManager::RestoreBanner() {
    if (bannerActive && !isEditorBuild) {
        BKAdvertisementManager::Instance().showBanner();
        if (BannerArea) BannerArea->SetActive(true);
    }
}
