/*
 * Runs the upgrade tiles: it prices and dresses them, takes coins or an ad for a level, and passes
 * the level's effect on to the player's car. Start loads the price settings before it draws the
 * tiles. Press either asks for an ad, which RewardedUpgrade answers later, or pays through PayTile
 * or PayShop. A tile purchase and a granted ad both end in ShowAllUpgrades, so captions, buttons
 * and car follow the new level. Each kind has its own press count and ad flag, which decide
 * whether a tile short of coins shows a grey price or an ad offer.
 */
#include "garage/upgrade_panel.h"

// [SECTION] lifecycle: wake, first frame, every frame, destruction
// [SECTION] tiles: which are shown and refreshed, one tile's refresh
// [SECTION] presses and purchases
// [SECTION] rewarded upgrades
// The shop's stat-row buttons are in upgrade_panel_shop.cpp, the per-kind
// levels, prices and flags in upgrade_panel_kinds.cpp.

#include <string>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/tween/tweens.h"
#include "engine/tween/ui_shortcuts.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "garage/upgrade_panel_parts.h"
#include "outcome/cash_panel.h"
#include "publisher/orvex.h"
#include "race/play_area.h"
#include "race/player.h"
#include "race/race_screens.h"
#include "race/vehicle.h"
#include "services/ad_manager.h"

using engine::Color;
using upgrade_panel_parts::Info;
using upgrade_panel_parts::kPopMilliseconds;
using upgrade_panel_parts::kPurchaseFlashSeconds;
using upgrade_panel_parts::PlayerVehicle;
using upgrade_panel_parts::Remote;
using upgrade_panel_parts::SetActive;
using upgrade_panel_parts::SetInteractable;

UpgradePanel* UpgradePanel::instance = nullptr;
std::function<std::string(int line)> UpgradePanel::localText;

namespace {

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
// The fill of an affordable transmission tile under the one-purchase rule.
constexpr Color kOnePurchaseBlue{35.0f / 255.0f, 148.0f / 255.0f, 1.0f, 1.0f};

// Clearing localText also brings the English lines of LocalLine back until it is set again.
const bool staticsRegistered = engine::AppStatics::Register([] {
    UpgradePanel::instance = nullptr;
    UpgradePanel::localText = nullptr;
});

int Index(UpgradeKind kind) {
    return static_cast<int>(kind);
}

// The English lines stand in until a localization screen sets localText.
std::string LocalLine(int line) {
    if (UpgradePanel::localText) return UpgradePanel::localText(line);
    return line == 1 ? "MAX" : line == 2 ? "FREE" : std::string();
}

bool EditorBuild() {
    // With no ad facade this is false, so presses are counted as in a player's build.
    return AdManager::Instance && AdManager::Instance->isEditorBuild;
}

// Dismisses the drag-mode invitation of the start screen.
void DragClaim() {
    RaceScreens::DragMap().Claim();
}

// The caption's shake from an earlier refresh stops, and its turn with it.
void StopShake(engine::Text* caption) {
    if (!caption) return;
    engine::Tweens::Kill(caption->transform());
    // Captions are taken to rest at zero rotation; one laid out at an angle would be straightened
    // here.
    caption->transform()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

void SetCostX(engine::Text* cost, float x) {
    if (!cost) return;
    if (auto* rect = cost->GetComponent<engine::RectTransform>()) {
        engine::Vector2 at = rect->anchoredPosition();
        at.x = x;
        rect->SetAnchoredPosition(at);
    }
}

void SetIcon(engine::Image* icon, const char* sprite) {
    if (!icon) return;
    icon->gameObject()->SetActive(true);
    icon->sprite = sprite;
}

// With `relative`, a tile at x 40 moved by 150 ends at 190, and a second call would push it to
// 340; without it, the tile lands at 150 however often it is called. Repeated callers therefore
// need the absolute form.
void MoveX(engine::GameObject* tile, float x, bool relative) {
    if (!tile) return;
    if (auto* rect = tile->GetComponent<engine::RectTransform>()) {
        engine::Vector2 at = rect->anchoredPosition();
        at.x = relative ? at.x + x : x;
        rect->SetAnchoredPosition(at);
    }
}

}  // namespace

// ---- [SECTION] lifecycle -------------------------------------------------------

void UpgradePanel::Awake() {
    instance = this;
    TransmissionUpgradeButton = TileObject(UpgradeKind::Transmission);
    CoolerUpgradeButton = TileObject(UpgradeKind::Cooler);
    BrakeUpgradeButton = TileObject(UpgradeKind::Brake);
    AccelerationUpgradeButton = TileObject(UpgradeKind::Acceleration);
    // The laid-out x of each price caption is noted before the first refresh, because ShowTile
    // centres the caption at the maximum and needs this value to put it back.
    for (int k = 0; k < kUpgradeKindCount; ++k)
        if (engine::Text* cost = upgradeCostTexts[k])
            if (auto* rect = cost->GetComponent<engine::RectTransform>())
                costTextX_[k] = rect->anchoredPosition().x;
    for (int k = 0; k < kUpgradeKindCount; ++k) {
        const auto kind = static_cast<UpgradeKind>(k);
        // `kind` is captured by value, so each operation keeps its own kind after the loop has
        // moved on.
        AdManager::SetRewardOperation(Info(kind).ad, [this, kind] { RewardedUpgrade(kind); });
    }
}

void UpgradePanel::OnDestroy() {
    // The operations hold a plain `this`, so they have to be gone before the panel is.
    for (int k = 0; k < kUpgradeKindCount; ++k)
        AdManager::ClearRewardOperation(Info(static_cast<UpgradeKind>(k)).ad);
    if (instance == this) instance = nullptr;
}

void UpgradePanel::Start() {
    SetValues();
    ShowAllUpgrades();
    // These shifts add to the laid-out position, so they belong in Start, which runs once, and not
    // in a refresh.
    if (Remote().wheelTransformSystem) {
        MoveX(TileObject(UpgradeKind::Engine), 150.0f, true);
        MoveX(TileObject(UpgradeKind::Acceleration), 200.0f, true);
    }
}

// The settings are copied, so a remote value that changes later has no effect on these fields
// until this runs again. Names differ in places: the config's gearbox costs feed the transmission
// fields, for example.
void UpgradePanel::SetValues() {
    const RemoteConfigManager& rc = Remote();
    baseOfSpeedCost = rc.baseOfSpeedCost;
    coefficientOfSpeedCost = rc.coefficientOfSpeedCost;
    baseOfTransmissionCost = rc.baseOfGearBoxCost;
    coefficientOfTransmissionCost = rc.coefficientOfGearBoxCost;
    baseOfCoolerCost = rc.baseOfCoolerUpgradeCost;
    coefficientOfCoolerCost = rc.coefficientOfCoolerUpgradeCost;
    baseOfBrakeCost = rc.baseOfBrakeCost;
    coefficentOfBrakeCost = rc.coefficentOfBrakeCost;
    baseOfAccelerationCost = rc.baseOfAccelerationCost;
    coefficentOfAccelerationCost = rc.coefficentOfAccelerationCost;
    baseOfspeedOfGearCost = rc.baseOfSpeedOfGearUpgradeCost;
    coefficientOfSpeedOfGearCost = rc.coefficientOfSpeedOfGearUpgradeCost;
    baseOfNitroCost = rc.baseOfNitroUpgradeCost;
    coefficientOfNitroCost = rc.coefficientOfNitroUpgradeCost;
    engineCoolerUpgradeIncreaseAmount = rc.engineCoolerUpgradeIncreaseAmount;
}

void UpgradePanel::Update() {
    const RemoteConfigManager& rc = Remote();
    if (rc.wheelTransformSystem) {
        // Repeated each frame because Activater may switch the brake tile on again. The return
        // also keeps the one-purchase rule from running in this mode.
        SetActive(TileObject(UpgradeKind::Brake), false);
        return;
    }
    if (!rc.gearBreakSystemActive) return;
    const Vehicle* car = PlayerVehicle();
    // A car that changes gears by itself is left out of the rule; with no car yet, the rule still
    // applies.
    if (car && car->changinGearsAuto) return;
    TransmissionOnePurchaseRule();
}

// With the gear-break rule the gearbox is bought once: a tile whose price has
// moved past the base price shows its maximum.
void UpgradePanel::TransmissionOnePurchaseRule() {
    const int k = Index(UpgradeKind::Transmission);
    engine::Text* cost = upgradeCostTexts[k];
    if (!cost) return;
    engine::Text* caption = upgradeLevlTexts[k];
    const std::string basePrice = std::to_string(baseOfTransmissionCost);
    SetIcon(upgradeCostImages[k], "Other/Cash");
    // The caption itself is the state that is tested. With a base price of 100, "100" leaves the
    // tile open and "150" closes it. Once "max" is written it can no longer match, so the tile
    // stays closed until a refresh writes a price again.
    if (cost->text != basePrice) {
        SetInteractable(upgradeButtons[k], false);
        if (caption) caption->text = "max";
        cost->text = "max";
        TintFill(UpgradeKind::Transmission, kGrey, 1.0f);
        return;
    }
    SetInteractable(upgradeButtons[k], true);
    if (caption)
        caption->text = upgrade_rules::LevelCaption(LevelOf(UpgradeKind::Transmission) + 1);
    cost->text = basePrice;
    if (GameManager::TotalCoin() > baseOfTransmissionCost)
        TintFill(UpgradeKind::Transmission, kOnePurchaseBlue, 1.0f);
}

// ---- [SECTION] tiles -----------------------------------------------------------

void UpgradePanel::ShowAllUpgrades() {
    // The engine tile belongs to every layout and the config adds one pair to it. This refreshes
    // the contents of the tiles; switching the tile objects on and off is Activater's work.
    const RemoteConfigManager& rc = Remote();
    ShowEngineUpgrade();
    if (rc.gasBreakSystemActive) {
        ShowBrakeUpgrade();
        ShowAccelerationUpgrade();
    } else if (rc.newUpgradePanel) {
        ShowSpeedOfGearUpgrade();
        ShowNitroUpgrade();
    } else {
        ShowTransmissionUpgrade();
        ShowCoolerUpgrade();
    }
}

void UpgradePanel::Activater(bool status) {
    const RemoteConfigManager& rc = Remote();
    SetActive(TileObject(UpgradeKind::Engine), status);
    // Below level 3 the nitro tile is not touched, and the other two go to 175 and -175. The
    // positions are absolute, so calling this again does not move the tiles further.
    if (rc.newUpgradePanel && GameManager::Level() < 3) {
        // Two tiles before nitro opens: they close up around the middle.
        SetActive(TileObject(UpgradeKind::SpeedOfGear), status);
        MoveX(TileObject(UpgradeKind::SpeedOfGear), 175.0f, false);
        MoveX(TileObject(UpgradeKind::Engine), -175.0f, false);
    } else if (rc.newUpgradePanel) {
        SetActive(TileObject(UpgradeKind::SpeedOfGear), status);
        SetActive(TileObject(UpgradeKind::Nitro), status);
    } else if (rc.gasBreakSystemActive) {
        SetActive(TileObject(UpgradeKind::Brake), status);
        SetActive(TileObject(UpgradeKind::Acceleration), status);
    } else {
        SetActive(TileObject(UpgradeKind::Transmission), status);
        SetActive(TileObject(UpgradeKind::Cooler), status);
    }
}

void UpgradePanel::ShowEngineUpgrade() {
    ShowTile(UpgradeKind::Engine);
}
void UpgradePanel::ShowTransmissionUpgrade() {
    ShowTile(UpgradeKind::Transmission);
}
void UpgradePanel::ShowCoolerUpgrade() {
    ShowTile(UpgradeKind::Cooler);
}
void UpgradePanel::ShowBrakeUpgrade() {
    ShowTile(UpgradeKind::Brake);
}
void UpgradePanel::ShowAccelerationUpgrade() {
    ShowTile(UpgradeKind::Acceleration);
}
void UpgradePanel::ShowSpeedOfGearUpgrade() {
    ShowTile(UpgradeKind::SpeedOfGear);
}
void UpgradePanel::ShowNitroUpgrade() {
    ShowTile(UpgradeKind::Nitro);
}

// Refreshes one tile from the stored level and the balance, and is also the way a level reaches
// the car, so it has to run after a level changes. The cases are tried in order: maximum,
// affordable, short of coins without a press, and short of coins after one.
void UpgradePanel::ShowTile(UpgradeKind kind) {
    const int k = Index(kind);
    engine::Button* button = upgradeButtons[k];
    engine::Text* caption = upgradeLevlTexts[k];
    engine::Text* cost = upgradeCostTexts[k];
    engine::Image* icon = upgradeCostImages[k];
    // A shake or a rolling price of an earlier refresh would overwrite this one's captions.
    StopShake(caption);
    if (cost) engine::Tweens::Kill(cost);

    // 1-2. The price, and the kind's effect on the car.
    const int price = Price(kind);
    const std::string priceText = std::to_string(price);
    if (cost) cost->text = priceText;
    // Pushed before the maximum is tested, because AtMaximum reads figures such as SpeedOfGear and
    // NitroTime from the car itself.
    PushEffect(kind);

    // 3. At the maximum: grey, no icon, the price caption centred.
    if (AtMaximum(kind)) {
        // The maximum is checked before the balance, so a full tile stays closed however many
        // coins there are.
        SetInteractable(button, false);
        if (caption) caption->text = MaximumCaption(kind);
        TintFill(kind, kGrey, 1.0f);
        if (icon) icon->gameObject()->SetActive(false);
        SetCostX(cost, 0.0f);
        if (cost) cost->text = LocalLine(1);
        return;
    }
    // Undoes the centring of an earlier refresh, in case the tile is no longer at its maximum.
    SetCostX(cost, costTextX_[k]);

    // 4. Affordable: the caption shakes into the next level, the price rolls in.
    if (GameManager::TotalCoin() >= price) {
        SetInteractable(button, true);
        TintFill(kind, upgradeButtonInsideColor, 1.0f);
        if (icon) icon->gameObject()->SetActive(true);
        if (caption) {
            // Worked out now and captured by value, since the callback runs after this method has
            // returned. An earlier shake was stopped above, so its older caption should not land
            // on top of this one.
            const std::string next = LevelCaption(kind, true);
            if (engine::Tween* shake =
                    engine::tweens::ShakeRotation(caption->transform(), 0.3f, 120.0f, 20, 90.0f))
                shake->OnComplete([caption, next] { caption->text = next; });
        }
        engine::tweens::ScrambleDigitsTo(cost, priceText, 0.5f);
        return;
    }

    // 5. Short of coins, not pressed in this scene: the price in grey.
    if (caption) caption->text = LevelCaption(kind, false);
    // The press count separates the two cases. A tile never pressed in this scene greys out, while
    // one whose purchase used up the coins has a count of at least 1 and goes on to the ad offer.
    if (UpgradeInScene(kind) == 0) {
        SetInteractable(button, false);
        SetIcon(icon, "Other/Cash");
        TintFill(kind, kGrey, 1.0f);
        return;
    }
    // 6. Short of coins after a press: the ad offer; the button stays as it is.
    if (cost) cost->text = LocalLine(2);
    SetIcon(icon, "Other/Ads");
    // Press reads this flag, so the next press asks for the ad instead of coins.
    FuncAds(kind) = true;
}

// Stored levels start at 0 and the default caption shows one more: level 2 is captioned as 3,
// whatever `afterShake` says. Only nitro uses the flag, to go from the current level's seconds to
// the next level's. The cooler shows its percentage at the present level in both cases.
std::string UpgradePanel::LevelCaption(UpgradeKind kind, bool afterShake) const {
    const int level = LevelOf(kind);
    switch (kind) {
        case UpgradeKind::Nitro:
            return upgrade_rules::NitroCaption(
                upgrade_rules::NitroSeconds(afterShake ? level + 1 : level));
        case UpgradeKind::Cooler:
            return MaximumCaption(kind);
        default:
            return upgrade_rules::LevelCaption(level + 1);
    }
}

// Here the default is the level itself, without the added one, since there is no next level to
// announce.
std::string UpgradePanel::MaximumCaption(UpgradeKind kind) const {
    const int level = LevelOf(kind);
    switch (kind) {
        case UpgradeKind::Nitro:
            return upgrade_rules::NitroCaption(upgrade_rules::NitroSeconds(level));
        case UpgradeKind::Cooler:
            return upgrade_rules::LevelCaption(upgrade_rules::CoolerPercent(
                engineCoolerUpgradeIncreaseAmount, level, CoolerBaseSeconds()));
        default:
            return upgrade_rules::LevelCaption(level);
    }
}

bool UpgradePanel::AtMaximum(UpgradeKind kind) const {
    const int level = LevelOf(kind);
    const Vehicle* car = PlayerVehicle();
    switch (kind) {
        case UpgradeKind::Engine:
            // Without a car the new shop cannot compare speeds, so the engine counts as not full.
            // Gear speed and nitro do the same below, while transmission, cooler, brake and
            // acceleration are judged by level alone.
            if (Remote().newShopPanel && !car) return false;
            return upgrade_rules::EngineAtMaximum(Remote().newShopPanel, car ? car->MaxSpeed : 0,
                                                  car ? car->TopSpeed : 0, level);
        case UpgradeKind::Transmission:
            return upgrade_rules::TransmissionAtMaximum(level);
        case UpgradeKind::Cooler:
            return upgrade_rules::CoolerAtMaximum(level);
        case UpgradeKind::Brake:
            return upgrade_rules::BrakeAtMaximum(level);
        case UpgradeKind::Acceleration:
            return upgrade_rules::AccelerationAtMaximum(level);
        case UpgradeKind::SpeedOfGear:
            return car && upgrade_rules::SpeedOfGearAtMaximum(car->SpeedOfGear, car->MaxSpeedOfGear,
                                                              level);
        case UpgradeKind::Nitro:
            return car &&
                   upgrade_rules::NitroAtMaximum(car->NitroTime, car->TopNitroTime, level, false);
    }
    return false;
}

// Remembers the player's engineBombTime as it was before PushEffect first overwrote it, once for
// each player. Without this, every refresh would apply the cooler to a value that already includes
// it. With no player, the last remembered value is returned.
float UpgradePanel::CoolerBaseSeconds() const {
    Player* player = Player::instance;
    if (player && coolerPlayer_.get() != player) {
        coolerPlayer_ = player;
        coolerBaseSeconds_ = player->engineBombTime;
    }
    return coolerBaseSeconds_;
}

void UpgradePanel::PushEffect(UpgradeKind kind) {
    Player* player = Player::instance;
    Vehicle* car = player ? player->vehicle : nullptr;
    // With no player or car there is nothing to push to; the level is stored all the same, and a
    // later refresh applies it.
    if (!car) return;
    const int level = LevelOf(kind);
    switch (kind) {
        case UpgradeKind::Engine:
            car->SetCurveAndLimits();
            car->verticalInput = upgrade_rules::EngineThrottle(level);
            return;
        case UpgradeKind::Transmission:
            // The car reads the gearbox size live; the player's cached top gear follows it.
            player->RereadTopGear();
            return;
        case UpgradeKind::Cooler:
            player->engineBombTime = upgrade_rules::CoolerBombSeconds(
                CoolerBaseSeconds(), engineCoolerUpgradeIncreaseAmount, level);
            return;
        case UpgradeKind::Brake:
            car->brakeForce = upgrade_rules::BrakeForce(level);
            return;
        case UpgradeKind::Acceleration:
            // The base torque is noted once per car, before the first bonus. With a base of 400
            // and a bonus of 50, each refresh gives 450; adding to the current value would give
            // 500 on the second one.
            if (torqueVehicle_.get() != car) {
                torqueVehicle_ = car;
                torqueBase_ = car->_vehicleTorque.engineTorque;
            }
            car->_vehicleTorque.engineTorque =
                torqueBase_ + upgrade_rules::AccelerationBonus(level);
            return;
        case UpgradeKind::SpeedOfGear:
            car->SetSpeedOfGear();
            return;
        case UpgradeKind::Nitro:
            car->SetNitroTime();
            return;
    }
}

// Fades a tile's fill and remembers the colour last asked for. It returns null when there is no
// fill or when the request changes nothing. `restart` skips that check, for the purchase flash and
// the fade back from it, which must run even if the colour was already the target.
engine::Tween* UpgradePanel::TintFill(UpgradeKind kind, Color to, float durationSeconds,
                                      bool restart) {
    const int k = Index(kind);
    engine::Image* fill = insideImages[k];
    if (!fill) return nullptr;
    // The per-frame rule asks for the same colour every frame; the fade already under way stands.
    if (!restart && fillTarget_[k] && *fillTarget_[k] == to &&
        (fill->color == to || engine::Tweens::IsTweening(fill)))
        return nullptr;
    fillTarget_[k] = to;
    return engine::tweens::TintTo(fill, to, durationSeconds);
}

// ---- [SECTION] presses -----------------------------------------------------------

void UpgradePanel::HandleEventClickEngineUpgrade(int shop) {
    // The button passes an int: 0 stands for the tile and any other value for the shop's stat row.
    Press(UpgradeKind::Engine, shop != 0);
}
void UpgradePanel::HandleEventClickSpeedOfGearUpgrade(int shop) {
    Press(UpgradeKind::SpeedOfGear, shop != 0);
}
void UpgradePanel::HandleEventClickNitroUpgrade(int shop) {
    Press(UpgradeKind::Nitro, shop != 0);
}
void UpgradePanel::HandleEventClickTransmissionUpgrade() {
    Press(UpgradeKind::Transmission, false);
}
void UpgradePanel::HandleEventClickCoolerUpgrade() {
    Press(UpgradeKind::Cooler, false);
}
void UpgradePanel::HandleEventClickBrakeUpgrade() {
    Press(UpgradeKind::Brake, false);
}
void UpgradePanel::HandleEventClickAccelerationUpgrade() {
    Press(UpgradeKind::Acceleration, false);
}

bool UpgradePanel::OffersAd(UpgradeKind kind) {
    // This is the same condition Press uses to choose the ad, so the two have to change together.
    return FuncAds(kind) && !EditorBuild();
}

void UpgradePanel::Press(UpgradeKind kind, bool shop) {
    const upgrade_panel_parts::KindInfo& info = Info(kind);
    const bool editor = EditorBuild();
    // 1. Presses count toward the ad offer (an editor build always pays with coins).
    if (!editor) ++UpgradeInScene(kind);
    if (FuncAds(kind) && !editor) {
        // 2. The ad offer: a watched ad grants the level (RewardedUpgrade).
        if (AdManager::Instance)
            AdManager::Instance->ShowRewarded(info.ad);
        else
            engine::Log::Warning("GARAGE", "{} ad offer pressed, but the scene has no ad facade",
                                 info.name);
    } else {
        // 3. The report goes out whether or not the balance covers the price.
        const int price = Price(kind);
        const int shownAtStart = PlayArea::instance ? PlayArea::instance->currentlevelmoney : 0;
        // With 500 coins, a price of 120 and a `currentlevelmoney` of 30, this reports -120 and a
        // balance of 350. It has to come before the payment, or the price would be taken off
        // twice.
        Orvex::Transaction("coin", GameManager::Level(), -price,
                           GameManager::TotalCoin() - price - shownAtStart, info.source);
        // 4-5. Paid only when covered (the button is normally not pressable otherwise).
        if (GameManager::TotalCoin() >= price) {
            if (shop)
                PayShop(kind);
            else
                PayTile(kind);
        }
    }
    // 6.
    if (info.claimsDragOffer) DragClaim();
    // Sent last, so a coin purchase reports the level just reached. For an ad it is the level at
    // this moment, which is still the old one if the reward has yet to come.
    Orvex::Event(info.event, GameManager::Level(), Params::New().Set("Upgrade_to", LevelOf(kind)));
}

void UpgradePanel::PayTile(UpgradeKind kind) {
    const int k = Index(kind);
    // The coins are taken before the level rises, so the price charged is the one Press compared
    // with the balance. There is no check of the balance here; Press has made it.
    GameManager::SetTotalCoin(GameManager::TotalCoin() - Price(kind));
    AnimateStartScreenCoins();
    SetLevelOf(kind, LevelOf(kind) + 1);
    // Closed until AfterTilePurchase opens it again.
    SetInteractable(upgradeButtons[k], false);
    const Color back = upgradeButtonInsideColor;
    if (Player::instance && Player::instance->upgradeParticle)
        Player::instance->upgradeParticle->Play();
    if (RowOf(kind)) PurchasedBars(kind);

    if (engine::Image* signal = signalImages[k]) {
        engine::Transform* glow = signal->transform();
        // The glow runs a scale on the transform and a fade on the image, so both are stopped and
        // set back to full before a quick second purchase starts them anew.
        engine::Tweens::Kill(glow);
        engine::Tweens::Kill(signal);
        glow->SetLocalScale({1.0f, 1.0f, 1.0f});
        signal->color = Color::white();
        engine::tweens::Scale(glow, 1.05f, 0.7f);
        engine::tweens::FadeTo(signal, 0.0f, 0.7f);
    }
    TintFill(kind, upgradeButtonInsidePassiveColor, kPurchaseFlashSeconds, true);
    StartCoroutine(AfterTilePurchase(kind, back));
    RaceScreens::Haptic().Vibrate(kPopMilliseconds);
}

// The button comes back when the fill has flashed: a second press cannot pay twice.
// Timed apart from the flash itself, which a later tint of the fill may cut short.
engine::Routine UpgradePanel::AfterTilePurchase(UpgradeKind kind, Color back) {
    co_await engine::WaitForSeconds{kPurchaseFlashSeconds};
    TintFill(kind, back, 0.3f, true);
    // Opened before the refresh, not after it: ShowTile closes the button again at the maximum or
    // when the price is out of reach, and its ad offer leaves the button as it finds it, which
    // must be pressable.
    SetInteractable(upgradeButtons[Index(kind)], true);
    ShowAllUpgrades();
}

void UpgradePanel::AnimateStartScreenCoins() {
    if (CashPanel::instance) CashPanel::instance->CashTextAnimate(0.25f);
}

// ---- [SECTION] rewarded upgrades ---------------------------------------------------

void UpgradePanel::RewardedUpgrade(UpgradeKind kind) {
    // The flag and the count are cleared before the refresh. Otherwise ShowTile would offer
    // another ad straight away to a tile that is still short of coins; with the count at 0 it
    // shows the grey price instead, so one ad gives one level.
    FuncAds(kind) = false;
    UpgradeInScene(kind) = 0;
    SetLevelOf(kind, LevelOf(kind) + 1);
    ShowAllUpgrades();
    // Engine, gear speed and nitro also have shop parts to bring up to date; for the other kinds
    // the tile refresh above is all there is to do.
    switch (kind) {
        case UpgradeKind::Engine:
            ShowEngineInShop();
            EngineRewardedUpgrade();
            return;
        case UpgradeKind::SpeedOfGear:
            ShowSpeeofGearInShop();
            SpeedOfGearRewardedUpgrade();
            return;
        case UpgradeKind::Nitro:
            ShowNitroInShop();
            NitroRewardedUpgrade();
            return;
        default:
            return;
    }
}
