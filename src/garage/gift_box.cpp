#include "garage/gift_box.h"

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/math/random.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "outcome/cash_panel.h"
#include "outcome/outcome_calls.h"
#include "publisher/orvex.h"
#include "race/play_area.h"
#include "race/race_modes.h"
#include "services/ad_manager.h"

GiftBox* GiftBox::instance = nullptr;

namespace {

const bool staticsRegistered = engine::AppStatics::Register([] { GiftBox::instance = nullptr; });

using Ads = AdManager::RewardedAdsType;
constexpr int kFlyingCoins = 12;

using engine::Show;

}  // namespace

int GiftBox::DrawReward() {
    return engine::Random::Range(kMinReward, kMaxReward + 1);
}

void GiftBox::Awake() {
    instance = this;
    AdManager::SetRewardOperation(Ads::GIFTBOX_MONEY, [] {
        if (instance) instance->WatchAdRewardTrigger();
    });
}

void GiftBox::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    AdManager::ClearRewardOperation(Ads::GIFTBOX_MONEY);
}

void GiftBox::Start() {
    Show(Popup, false);
    Show(BG, false);
    // 1. Only with the remote switch on, and not over a drag race (which hides
    // the box whichever of the two starts first).
    activation_ = outcome::Remote().giftboxActivation && !RaceModes::DragActivation;
    Show(Box, activation_);
    if (activation_) WaitForAd();
}

void GiftBox::WaitForAd() {
    // 2. Pressable once a rewarded ad is ready.
    if (Giftbox) Giftbox->interactable = false;
    StopAllCoroutines();
    StartCoroutine(EnableWhenAdReady());
}

engine::Routine GiftBox::EnableWhenAdReady() {
    co_await engine::WaitUntil{[] { return AdManager::RewardedReadyNow(); }};
    if (Giftbox) Giftbox->interactable = true;
}

void GiftBox::WatchAdHandleEvent() {
    // 3.
    outcome::AskRewarded(Ads::GIFTBOX_MONEY);
    Orvex::Event("rw_giftbox_tapped", GameManager::Level());
}

void GiftBox::WatchAdRewardTrigger() {
    // 4.
    Show(Popup, true);
    Show(BG, true);
    OtherIconsActivator(false);
    watchAdGainCash = DrawReward();
    if (watchAdGainCashText) watchAdGainCashText->text = "+" + std::to_string(watchAdGainCash);
    Show(Box, false);
    Orvex::Event("rw_giftbox_completed", GameManager::Level());
}

void GiftBox::PopUp() {
    // 5. The box is back at once; the coins go to the balance and fly there.
    Show(Box, activation_);
    if (activation_) WaitForAd();
    Show(Popup, false);
    Show(BG, false);
    OtherIconsActivator(true);
    GameManager::SetTotalCoin(GameManager::TotalCoin() + watchAdGainCash);
    SendImage(amountElement, kFlyingCoins);
    const int atStart = PlayArea::instance ? PlayArea::instance->currentlevelmoney : 0;
    Orvex::Transaction("coin", GameManager::Level(), watchAdGainCash,
                       GameManager::TotalCoin() - atStart, "giftBox");
    watchAdGainCash = 0;  // a second press of collect pays nothing more
}

void GiftBox::CashTextAnimate(float duration) {
    if (CashPanel::instance) CashPanel::instance->CashTextAnimate(duration);
}

void GiftBox::SendImage(engine::GameObject* startPos, int count) {
    CashPanel* cash = CashPanel::instance;
    if (!cash || count <= 0) return;
    auto* from = startPos ? startPos->GetComponent<engine::RectTransform>() : nullptr;
    if (from) cash->SendImage(from->position(), count);
    CashTextAnimate(1.0f);
}

void GiftBox::OtherIconsActivator(bool status) {
    // Only the icons the popup hid come back: one its own screen keeps hidden
    // (a locked entry, an offer not due) stays hidden.
    if (!status) {
        hiddenIcons_.clear();
        for (engine::GameObject* icon : OtherIcons)
            if (icon && icon->activeSelf()) {
                icon->SetActive(false);
                hiddenIcons_.push_back(icon);
            }
        return;
    }
    for (engine::GameObject* icon : hiddenIcons_) Show(icon, true);
    hiddenIcons_.clear();
}
