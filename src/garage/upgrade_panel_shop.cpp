// The upgrade panel's buttons in the car shop's stat rows: top speed (the
// engine), gear-change speed and nitro. The shop screen builds the rows; the
// panel refreshes them, sells from them and moves their bars.
#include <string>

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "engine/tween/ui_shortcuts.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "garage/upgrade_panel.h"
#include "garage/upgrade_panel_parts.h"
#include "race/race_screens.h"
#include "race/vehicle.h"

using engine::Color;
using upgrade_panel_parts::kPopMilliseconds;
using upgrade_panel_parts::kPurchaseFlashSeconds;
using upgrade_panel_parts::PlayerVehicle;
using upgrade_panel_parts::SetActive;
using upgrade_panel_parts::SetInteractable;

namespace {

// Pure yellow at full opacity: the colour PayShop's glow rises to before it fades back to the
// shop's normal inside colour.
constexpr Color kHighlightYellow{1.0f, 1.0f, 0.0f, 1.0f};

// Lets the rows pass components that may be unwired: a null part gives a null object, which the
// null-safe SetActive takes.
engine::GameObject* ObjectOf(engine::Component* part) {
    return part ? part->gameObject() : nullptr;
}

void ShowMarks(const ShopUpgradeRow& row, bool shown) {
    for (engine::GameObject* mark : row.actionMarks) SetActive(mark, shown);
}

// The stat a row shows and what one level adds to it.
struct Stat {
    float value;
    float step;
};

// The engine's step of 7 is the per-level gain of upgrade_rules::EngineSpeedGain (0.014 × 500), so
// bar and ceiling test move together; change both or neither. The default case stands for nitro:
// the bar methods call this only after RowOf has found a row, which leaves no other kind.
Stat StatOf(UpgradeKind kind, const Vehicle& car) {
    switch (kind) {
        case UpgradeKind::Engine:
            return {car.MaxSpeed, 7.0f};
        case UpgradeKind::SpeedOfGear:
            return {car.SpeedOfGear, upgrade_rules::kSpeedOfGearStep};
        default:
            return {car.NitroTime, upgrade_rules::kNitroSecondsStep};
    }
}

// The car's stat is taken as the base and the whole level is added on top, not just the latest
// step. With a nitro time of 3.0, level 2 puts the bar at 3.0 + 2 × 0.4 = 3.8.
void SetBar(engine::Slider* bar, Stat stat, int level) {
    if (bar) bar->SetValue(stat.value + static_cast<float>(level) * stat.step);
}

// The race level from which the kind's shop button may be pressed.
int OpensAtLevel(UpgradeKind kind) {
    return kind == UpgradeKind::Nitro ? 3 : 2;
}

}  // namespace

// Only three of the seven kinds have a row in the shop. The others give null, and ShowInShop,
// PayShop and the bar methods do nothing to a row in that case.
ShopUpgradeRow* UpgradePanel::RowOf(UpgradeKind kind) {
    switch (kind) {
        case UpgradeKind::Engine:
            return &MaxSpeed;
        case UpgradeKind::SpeedOfGear:
            return &SpeedOfGear;
        case UpgradeKind::Nitro:
            return &NitroTime;
        default:
            return nullptr;
    }
}

void UpgradePanel::ShowEngineInShop() {
    ShowInShop(UpgradeKind::Engine);
}
void UpgradePanel::ShowSpeeofGearInShop() {
    ShowInShop(UpgradeKind::SpeedOfGear);
}
void UpgradePanel::ShowNitroInShop() {
    ShowInShop(UpgradeKind::Nitro);
}

// Puts one row into exactly one state; the first that fits wins and returns: closed, affordable,
// ad offer, dimmed. Being closed is tested before the coins, so a rich player still cannot buy
// past the ceiling. Most branches touch only some of the row's parts, so what a branch leaves
// alone keeps the look of the previous call or of OpenSHOPUpgrade.
void UpgradePanel::ShowInShop(UpgradeKind kind) {
    ShopUpgradeRow* row = RowOf(kind);
    if (!row) return;
    // 1. The price, and the effect on the car.
    const int price = Price(kind);
    if (row->priceLabel) row->priceLabel->text = std::to_string(price);
    PushEffect(kind);

    // 2. At the car's ceiling, or before the race level opens the button.
    const int level = LevelOf(kind);
    const int raceLevel = GameManager::Level();
    const bool early = raceLevel < OpensAtLevel(kind);
    // Without a player car the ceiling cannot be known and stays false, so the race level and the
    // coins alone decide.
    bool ceiling = false;
    if (const Vehicle* car = PlayerVehicle()) {
        // Engine and gear speed close only once past the ceiling, nitro already on reaching it
        // (the `true` argument). An engine at level 10 gains about 70, so a MaxSpeed of 200 closes
        // the row when TopSpeed is 260 but not when it is 300.
        if (kind == UpgradeKind::Engine)
            ceiling = car->MaxSpeed + upgrade_rules::EngineSpeedGain(level) > car->TopSpeed;
        else if (kind == UpgradeKind::SpeedOfGear)
            ceiling =
                upgrade_rules::SpeedOfGearAtMaximum(car->SpeedOfGear, car->MaxSpeedOfGear, level);
        else
            ceiling = upgrade_rules::NitroAtMaximum(car->NitroTime, car->TopNitroTime, level, true);
    }
    if (ceiling || early) {
        SetInteractable(row->button, false);
        SetActive(row->overlay, false);
        SetActive(ObjectOf(row->face), false);
        ShowMarks(*row, false);
        SetActive(ObjectOf(row->priceLabel), false);
        SetActive(row->maxPanel, true);
        // One of the two badges explains the closed button. If the car is at its ceiling and the
        // race level is also too low, the "later" badge wins and the highlight is left as it was.
        SetActive(row->availableLaterBadge, early);
        SetActive(row->maxReachedBadge, !early);
        if (!early) SetActive(ObjectOf(row->highlight), false);
        return;
    }

    // 3. Affordable.
    if (GameManager::TotalCoin() >= price) {
        // Coins equal to the price are enough. Only the button, the overlay and the face's tint
        // change here; the price, the marks and the max panel stay as they were.
        SetInteractable(row->button, true);
        SetActive(row->overlay, false);
        engine::tweens::TintTo(row->face, upgradeButtonInsideColorinShop, 1.0f);
        return;
    }
    // 4. Short of coins after a press in this scene: the ad offer.
    if (UpgradeInScene(kind) > 0) {
        SetActive(row->overlay, false);
        SetActive(ObjectOf(row->face), false);
        SetActive(ObjectOf(row->priceLabel), false);
        ShowMarks(*row, true);
        // FuncAds returns a reference, so this stores the flag for this kind. Nothing in
        // ShowInShop sets it back to false, and the button's own state is not touched in this
        // branch either.
        FuncAds(kind) = true;
        return;
    }
    // 5. Short of coins, not pressed: dimmed, with its price.
    SetInteractable(row->button, false);
    ShowMarks(*row, false);
    SetActive(ObjectOf(row->face), true);
    SetActive(ObjectOf(row->priceLabel), true);
    SetActive(row->overlay, true);
}

// Gives the three rows their full, uncovered look without judging price, ceiling or race level;
// that is left to ShowInShop. The buttons keep whatever interactable state they had.
void UpgradePanel::OpenSHOPUpgrade() {
    for (ShopUpgradeRow* row : {&MaxSpeed, &SpeedOfGear, &NitroTime}) {
        SetActive(row->overlay, false);
        SetActive(row->maxPanel, false);
        SetActive(ObjectOf(row->face), true);
        ShowMarks(*row, true);
        SetActive(ObjectOf(row->priceLabel), true);
        SetActive(ObjectOf(row->highlight), true);
    }
}

// The covered counterpart of OpenSHOPUpgrade. It also switches the buttons off, which opening does
// not undo: ShowInShop enables them again for a row that can be afforded.
void UpgradePanel::CloseSHOPUpgrade() {
    for (ShopUpgradeRow* row : {&MaxSpeed, &SpeedOfGear, &NitroTime}) {
        SetActive(row->overlay, true);
        SetActive(row->maxPanel, false);
        SetActive(ObjectOf(row->face), false);
        ShowMarks(*row, false);
        SetActive(ObjectOf(row->priceLabel), false);
        SetActive(ObjectOf(row->highlight), true);
        SetInteractable(row->button, false);
    }
}

// Must run after the level has been raised, since it draws the level LevelOf gives now and the one
// after it.
void UpgradePanel::PurchasedBars(UpgradeKind kind) {
    ShopUpgradeRow* row = RowOf(kind);
    const Vehicle* car = PlayerVehicle();
    if (!row || !car) return;
    const Stat stat = StatOf(kind, *car);
    const int level = LevelOf(kind);
    SetBar(row->currentBar, stat, level);
    // The test reads the next bar before it moves: once it has reached the top bar it stays there,
    // while the current bar goes on rising.
    if (row->nextBar && row->topBar && row->nextBar->value() < row->topBar->value())
        SetBar(row->nextBar, stat, level + 1);
}

// Unlike PayShop this charges nothing and raises no level; it draws the level in force when it is
// called. The next bar moves without the comparison with the top bar, and the particles play even
// if there is no row or car.
void UpgradePanel::RewardedBars(UpgradeKind kind) {
    ShopUpgradeRow* row = RowOf(kind);
    const Vehicle* car = PlayerVehicle();
    if (row && car) {
        const Stat stat = StatOf(kind, *car);
        const int level = LevelOf(kind);
        SetBar(row->currentBar, stat, level);
        SetBar(row->nextBar, stat, level + 1);
    }
    if (UpgradePartical) UpgradePartical->Play();
}

void UpgradePanel::EngineRewardedUpgrade() {
    RewardedBars(UpgradeKind::Engine);
}
void UpgradePanel::SpeedOfGearRewardedUpgrade() {
    RewardedBars(UpgradeKind::SpeedOfGear);
}
void UpgradePanel::NitroRewardedUpgrade() {
    RewardedBars(UpgradeKind::Nitro);
}

void UpgradePanel::PayShop(UpgradeKind kind) {
    ShopUpgradeRow* row = RowOf(kind);
    if (!row) return;
    // Charged before SetLevelOf, because the price grows with the level and would otherwise be
    // that of the following upgrade. The balance is not compared with the price here, so that has
    // to be settled before the call.
    GameManager::SetTotalCoin(GameManager::TotalCoin() - Price(kind));
    if (shopCashTextAnimate)
        shopCashTextAnimate();
    else
        engine::Log::Debug("GARAGE", "no shop coin counter to count down");
    SetLevelOf(kind, LevelOf(kind) + 1);
    PurchasedBars(kind);
    // Stays off during the flash; AfterShopPurchase switches it on again.
    SetInteractable(row->button, false);
    const Color back = upgradeButtonInsideColorinShop;
    if (UpgradePartical) UpgradePartical->Play();
    SetActive(row->overlay, false);

    // The pointer and the colour are copied for the callback, which runs after this method has
    // returned and its locals are gone. TintTo can return null, hence the test before OnComplete.
    engine::Image* highlight = row->highlight;
    if (engine::Tween* glow = engine::tweens::TintTo(highlight, kHighlightYellow, 0.5f))
        glow->OnComplete([highlight, back] { engine::tweens::TintTo(highlight, back, 0.3f); });

    // The tint lasts as long as AfterShopPurchase waits, so the fade back starts just when the
    // passive colour is reached.
    engine::tweens::TintTo(row->face, upgradeButtonInsidePassiveColor, kPurchaseFlashSeconds);
    StartCoroutine(AfterShopPurchase(kind, back));
    RaceScreens::Haptic().Vibrate(kPopMilliseconds);
}

// The button comes back with its face: a second press cannot pay twice.
engine::Routine UpgradePanel::AfterShopPurchase(UpgradeKind kind, Color back) {
    co_await engine::WaitForSeconds{kPurchaseFlashSeconds};
    // No null check is needed for PayShop's call: it starts the routine only after finding the row
    // itself.
    ShopUpgradeRow* row = RowOf(kind);
    engine::tweens::TintTo(row->face, back, 0.3f);
    // Enabled before ShowInShop, which may close it again. The ad-offer branch does not touch the
    // button, so without this line it would stay off there.
    SetInteractable(row->button, true);
    ShowInShop(kind);
    // The other rows share the same coins. With 500 coins and two upgrades at 300, buying one
    // leaves 200, and the other must stop looking affordable.
    for (UpgradeKind other : {UpgradeKind::Engine, UpgradeKind::SpeedOfGear, UpgradeKind::Nitro})
        if (other != kind) ShowInShop(other);
}
