/*
 * Runs the shop screen: its three pages, the paid random rare car, the coins earned by watching an
 * ad, and the switch between the race view and the showroom. OnEnable hides the race view and
 * ShopPanelCloserHandleEvent brings it back, so the two must stay mirror images. A random purchase
 * goes from RandomItemUnlocker, which takes the coins and fixes the prize, to the Roulette
 * coroutine, which grants it after the highlights. While rouletteRunning is set, a further press
 * is ignored. Rewards from ads arrive through callbacks registered in Awake and cleared in
 * OnDestroy.
 */
#include "garage/shop_hud.h"

#include <algorithm>
#include <string>

#include "core/canvas_reference.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/device/device.h"
#include "engine/render/particle_system.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "garage/shop_item.h"
#include "garage/shop_rules.h"
#include "garage/unic_control.h"
#include "garage/upgrade_panel.h"
#include "outcome/cash_panel.h"
#include "outcome/outcome_calls.h"
#include "publisher/orvex.h"
#include "publisher/remote_config.h"
#include "race/car_context.h"
#include "race/level_manager.h"
#include "race/play_area.h"
#include "race/race_screens.h"
#include "services/ad_manager.h"

using engine::Color;
using engine::Tweens;
using Ads = AdManager::RewardedAdsType;

ShopHUD* ShopHUD::instance = nullptr;

namespace {

// The variable exists so that Register runs during static initialisation; the callback drops the
// pointer when the engine resets its statics.
const bool kStaticsRegistered = engine::AppStatics::Register([] { ShopHUD::instance = nullptr; });

constexpr Color kRouletteGreen{0.0f, 1.0f, 0.0f, 1.0f};
// Used twice per tile, once lit and once unlit. Five tiles over three passes take 5 * 3 * 0.2 = 3
// seconds.
constexpr float kRouletteStepSeconds = 0.1f;
constexpr int kRoulettePasses = 3;
constexpr int kPopMilliseconds = 50;
constexpr const char* kCountId = "ShopHUD.cash";

using engine::Show;

void SetInteractable(engine::Image* image, bool interactable) {
    if (!image) return;
    if (auto* button = image->gameObject()->GetComponent<engine::Button>())
        button->interactable = interactable;
}

// The transaction log subtracts this from the coin total to report a balance without the current
// level's money. It counts as 0 when there is no play area.
int CurrentLevelMoney() {
    return PlayArea::instance ? PlayArea::instance->currentlevelmoney : 0;
}

void RefreshShopUpgrades() {
    if (UpgradePanel* panel = UpgradePanel::instance) {
        panel->ShowEngineInShop();
        panel->ShowSpeeofGearInShop();
        panel->ShowNitroInShop();
    }
}

// Each callback looks its target up when the reward arrives, so one that comes after the shop or
// the tiles are gone does nothing.
void RegisterRewards() {
    AdManager::SetRewardOperation(Ads::SHOP_MONEY, [] {
        if (ShopHUD::instance) ShopHUD::instance->WatchAdRewardTrigger();
    });
    AdManager::SetRewardOperation(Ads::GET_CAR_ON_SHOP, [] {
        if (ShopItem::Instance) ShopItem::Instance->SelectcarAfterRewarded();
    });
    for (const shop_rules::UniqueCar& u : shop_rules::UniqueCars()) {
        // Copied so that the stored callback keeps the number itself and not a reference to the
        // loop's element.
        const int car = u.car;
        AdManager::SetRewardOperation(u.ad, [car] {
            if (ShopItem::Instance) ShopItem::Instance->UnicReady(car);
        });
    }
}

// Must clear the same rewards that RegisterRewards sets; add new ones in both places.
void ClearRewards() {
    AdManager::ClearRewardOperation(Ads::SHOP_MONEY);
    AdManager::ClearRewardOperation(Ads::GET_CAR_ON_SHOP);
    for (const shop_rules::UniqueCar& u : shop_rules::UniqueCars())
        AdManager::ClearRewardOperation(u.ad);
}

}  // namespace

// ---- lifecycle --------------------------------------------------------------

void ShopHUD::HideEveryModel() {
    for (ShopItem* tile : shopItems)
        if (tile) tile->HideModel();
    if (unicControl) unicControl->HideModel();
}

void ShopHUD::Awake() {
    instance = this;
    if (!canvasScaler) canvasScaler = GetComponentInParent<engine::CanvasScaler>();
    if (canvasScaler)
        canvasScaler->SetReferenceResolution(canvas_reference::ForScreen(
            engine::Device::screenWidth(), engine::Device::screenHeight(), referenceResolution));
    RegisterRewards();
    // The hook is installed only if UpgradePanel has set its instance before this Awake runs.
    if (garageLayout && UpgradePanel::instance)
        UpgradePanel::instance->shopCashTextAnimate = [] {
            if (ShopHUD::instance) ShopHUD::instance->CashTextAnimate();
        };
}

void ShopHUD::OnDestroy() {
    // If another shop has become the instance, the registered rewards are left for it.
    if (instance != this) return;
    instance = nullptr;
    ClearRewards();
}

void ShopHUD::OnEnable() {
    FitDesignFrame();
    // The shop draws its cars with its own camera; the race camera waits behind.
    instance = this;
    Show(CamActivation, false);
    Show(showroom, true);
    if (mainCanvas) mainCanvas->SetEnabled(false);
}

void ShopHUD::FitDesignFrame() {
    auto* rt = gameObject()->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    // A zero reference side would divide by zero below, and a zero canvas side would give a zero
    // scale.
    if (!canvas || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return;
    const engine::Vector2 size = canvas->size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // The layout is drawn for the editor value's rectangle: scaled up until
    // it meets the canvas's sides, and grown along the other axis to fill it.
    const float scale = std::min(size.x / referenceResolution.x, size.y / referenceResolution.y);
    // With both anchors on the centre point, the size delta set below is the full size and not a
    // difference from the parent.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetAnchoredPosition({0.0f, 0.0f});
    // For a 1080 x 1920 reference on a 540 x 1200 canvas the scale is min(0.5, 0.625) = 0.5. The
    // frame becomes 1080 x 2400, which at half scale covers the canvas exactly.
    rt->SetSizeDelta(size / scale);
    transform()->SetLocalScale({scale, scale, 1.0f});
}

void ShopHUD::Start() {
    // 1-2. Prices from the publisher's remote values, and the labels.
    RemoteConfig& remote = RemoteConfig::GetInstance();
    // The second argument is the fallback value: 1000 coins for a random car and 100 for an ad.
    rareCost = remote.GetInt("shopRandomCarCost", 1000);
    watchAdGainCash = remote.GetInt("shopRewardMoney", 100);
    if (cashText) cashText->text = std::to_string(GameManager::TotalCoin());
    if (rareCostText) rareCostText->text = std::to_string(rareCost);
    if (watchAdGainCashText) watchAdGainCashText->text = "+" + std::to_string(watchAdGainCash);
    // 3.
    if (!CarRemote().adsActive && watchAdsButton) Show(watchAdsButton->gameObject(), false);
    // 4-5.
    tempShopList = Candidates();
    // Only ever disables the button here; otherwise it keeps the state it already has.
    if (GameManager::TotalCoin() < rareCost || tempShopList.empty())
        SetRandomBuyInteractable(false);
}

bool ShopHUD::IsOpen() const {
    return gameObject()->activeInHierarchy();
}

void ShopHUD::OpenedOnPage(int page) {
    SelectCategory(page);
    CashTextAnimate();
    if (garageLayout) RefreshShopUpgrades();
}

bool ShopHUD::ReopenRequested() const {
    return ShopItem::shopOpen;
}

// ---- pages ------------------------------------------------------------------

void ShopHUD::SelectCategory(int c) {
    // An unknown page is ignored and the current one stays as it is.
    if (c < 0 || c > 2) return;
    // 1.
    Show(rarePanel, c == 0);
    Show(epicPanel, c == 1);
    Show(uniqPanel, c == 2);
    // 2.
    if (garageLayout) {
        Show(ShopButton, c == 0);
        Show(EpicRewardButton, c == 1);
        Show(UniqRewardButton, c == 2);
        RefreshShopUpgrades();
    }
    // 3.
    engine::Image* tabs[] = {rareButton, epicButton, uniqButton};
    for (int i = 0; i < 3; ++i) {
        if (!tabs[i]) continue;
        tabs[i]->color = i == c ? selectedColor : passiveColor;
        // The open page's own tab cannot be pressed; the other two can.
        SetInteractable(tabs[i], i != c);
    }
}

// Used for tab presses: unlike SelectCategory alone, it also passes the page on to the tiles.
void ShopHUD::TabHandleEvent(int c) {
    SelectCategory(c);
    for (ShopItem* item : shopItems)
        if (item) item->PanelButton(c);
}

ShopItem* ShopHUD::TileOf(int carIndex) const {
    for (ShopItem* item : shopItems)
        if (item && item->index == carIndex) return item;
    return nullptr;
}

// Collects the tiles the roulette may still give, in tile order. The result is a snapshot, so it
// is rebuilt after a prize or an ad reward.
std::vector<ShopItem*> ShopHUD::Candidates() const {
    std::vector<ShopItem*> out;
    for (ShopItem* item : shopItems)
        if (item && !GameManager::IsCarOwned(item->index) &&
            shop_rules::IsRandomCandidate(item->index))
            out.push_back(item);
    return out;
}

// ---- the random rare car ----------------------------------------------------

void ShopHUD::SetRandomBuyInteractable(bool interactable) {
    SetInteractable(rareRandomBuyButton, interactable);
}

void ShopHUD::RandomItemUnlocker() {
    // A press while the roulette turns would pay again for a prize not yet given.
    if (rouletteRunning) return;
    // 1.
    if (tempShopList.empty() || GameManager::TotalCoin() < rareCost) {
        SetRandomBuyInteractable(false);
        return;
    }
    // 2-3. The prize is fixed before the first highlight: the last of the shuffled list.
    tempShopList.clear();
    // Rebuilt at the press from the tiles' own lock state, because the stored list dates from the
    // last refresh.
    for (ShopItem* item : shopItems)
        if (item && item->isLocked && shop_rules::IsRandomCandidate(item->index))
            tempShopList.push_back(item);
    if (tempShopList.empty()) {
        SetRandomBuyInteractable(false);
        return;
    }
    // The roulette works on its own copy, since an ad reward can replace tempShopList while it
    // turns.
    std::vector<ShopItem*> order = tempShopList;
    shop_rules::Shuffle(order);
    // 4.
    GameManager::SetTotalCoin(GameManager::TotalCoin() - rareCost);
    const int level = GameManager::Level();
    Orvex::Event("user_shop_newCarUnlock", level);
    // With 2000 coins left after the purchase, 200 of them from the current level, the logged
    // balance is 1800.
    Orvex::Transaction("coin", level, -rareCost, GameManager::TotalCoin() - CurrentLevelMoney(),
                       "newCarCost");
    CashTextAnimate();
    // 5-6.
    const size_t n = order.size();
    rouletteRunning = true;
    SetRandomBuyInteractable(false);
    StartCoroutine(Roulette(std::move(order)));
    if (n == 1 || GameManager::TotalCoin() < rareCost) SetRandomBuyInteractable(false);
}

// Takes the list by value so that it lives in the coroutine across the waits. The list must not be
// empty, and the tiles must outlive the roulette.
engine::Routine ShopHUD::Roulette(std::vector<ShopItem*> order) {
    // 3 passes over n tiles, 0.2 s a tile, in scaled time.
    for (int pass = 0; pass < kRoulettePasses; ++pass) {
        for (ShopItem* tile : order) {
            RaceScreens::Haptic().Vibrate(kPopMilliseconds);
            if (tile->border) tile->border->color = kRouletteGreen;
            co_await engine::WaitForSeconds{kRouletteStepSeconds};
            if (tile->border) tile->border->color = passiveColor;
            co_await engine::WaitForSeconds{kRouletteStepSeconds};
        }
    }
    // Also the tile lit last in each pass, so the light stops on the prize.
    ShopItem* prize = order.back();
    GameManager::SetCarOwned(prize->index);
    prize->isLocked = false;
    GameManager::SetSelectedCarIndex(prize->index);
    prize->SelectTheItem();
    // Runs after the prize has been stored as the selected car.
    if (LevelManager::instance) LevelManager::instance->PlayerSpawner();
    for (engine::ParticleSystem* confetti : confettis)
        if (confetti) confetti->Play();
    // Cleared before the button is worked out again from the coins left and the cars still to be
    // won.
    rouletteRunning = false;
    tempShopList = Candidates();
    SetRandomBuyInteractable(GameManager::TotalCoin() >= rareCost && !tempShopList.empty());
}

// ---- coins for an ad --------------------------------------------------------

void ShopHUD::WatchAdHandleEvent() {
    // Only asks for the ad; the coins are added in WatchAdRewardTrigger when the reward arrives.
    outcome::AskRewarded(Ads::SHOP_MONEY);
    // The event keeps this name whatever the amount.
    Orvex::Event("user_collect_ads_+100", GameManager::Level());
    RefreshShopUpgrades();
}

void ShopHUD::WatchAdRewardTrigger() {
    GameManager::SetTotalCoin(GameManager::TotalCoin() + watchAdGainCash);
    Orvex::Transaction("coin", GameManager::Level(), watchAdGainCash,
                       GameManager::TotalCoin() - CurrentLevelMoney(), "shopAds");
    CashTextAnimate();
    tempShopList = Candidates();
    // During a roulette the button must stay disabled even if the new coins would cover another
    // car. Roulette sets it again when it ends.
    if (!rouletteRunning)
        SetRandomBuyInteractable(GameManager::TotalCoin() >= rareCost && !tempShopList.empty());
}

void ShopHUD::CashTextAnimate() {
    if (!cashText) return;
    // Counts up or down from the number now on the label, not from the old total, so a call during
    // a running count does not make it jump.
    PulseCoinLabel(cashText, engine::NumberIn(cashText->text), GameManager::TotalCoin(), 0.25f,
                   kCountId);
}

// ---- garage claim buttons ---------------------------------------------------

void ShopHUD::EpicRewardHandleEvent() {
    // Does nothing when no tile has that index.
    if (ShopItem* tile = TileOf(ShopItem::indexexr)) tile->WatchReward();
}

void ShopHUD::UniqRewardHandleEvent() {
    for (ShopItem* item : shopItems)
        if (item) item->NewwatchUniq();
}

// ---- closing ----------------------------------------------------------------

void ShopHUD::ShopPanelCloserHandleEvent() {
    // Undoes OnEnable: the race camera and main canvas come back and the showroom goes.
    Show(CamActivation, true);
    Show(showroom, false);
    if (mainCanvas) mainCanvas->SetEnabled(true);
    if (GameManager::Level() > 1 && AdManager::Instance) AdManager::Instance->ShowCrossPromoPanel();
    if (CashPanel::instance) CashPanel::instance->CashTextAnimate(0.25f);
    // ReopenRequested reads this flag, so it must be cleared or the shop would still count as
    // asked for.
    ShopItem::shopOpen = false;
    if (LevelManager::instance) LevelManager::instance->PlayerSpawner();
    gameObject()->SetActive(false);
    // Still runs after the object is deactivated, because deactivating it does not end the current
    // call.
    if (UpgradePanel* panel = UpgradePanel::instance) {
        panel->ShowAllUpgrades();
        RefreshShopUpgrades();
    }
}
