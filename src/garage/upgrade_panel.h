#pragma once
// The car upgrades bought between races. The panel shows a row of upgrade
// tiles on the start screen and drives the upgrade buttons in the car shop's
// stat rows (top speed, gear-change speed, nitro). Each of the seven kinds
// has a level in the profile, a linear coin price from the tuning table, a
// maximum, and an effect pushed into the player car whenever its tile is
// refreshed. A kind the player cannot afford, once pressed in this scene,
// turns into an ad offer: a watched rewarded ad grants one level.
// One per scene (`instance`).
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/tween/tween.h"
#include "garage/shop_upgrade_row.h"
#include "garage/upgrade_rules.h"
#include "race/screens/race_panel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

class Player;
class Vehicle;

class UpgradePanel : public engine::Behaviour, public RacePanel {
  public:
    static UpgradePanel* instance;
    // Localized line `line` of the current language (1: the caption at the
    // maximum, 2: the caption of the ad offer). The localization screen sets
    // it; until then the English lines are used.
    static std::function<std::string(int line)> localText;

    // ---- the tiles, one element per kind, by UpgradeKind index ----
    std::array<engine::Button*, kUpgradeKindCount> upgradeButtons{};
    std::array<engine::Image*, kUpgradeKindCount> signalImages{};  // glow flashed on a purchase
    std::array<engine::Image*, kUpgradeKindCount> insideImages{};  // the fill, tinted by state
    std::array<engine::Text*, kUpgradeKindCount> upgradeLevlTexts{};
    std::array<engine::Text*, kUpgradeKindCount> upgradeCostTexts{};
    std::array<engine::Image*, kUpgradeKindCount> upgradeCostImages{};  // the price icon

    // ---- the car shop's stat rows (built by the shop screen) ----
    ShopUpgradeRow MaxSpeed;
    ShopUpgradeRow SpeedOfGear;
    ShopUpgradeRow NitroTime;
    engine::ParticleSystem* UpgradePartical = nullptr;  // shop purchases and shop rewards
    // The shop's coin counter count-up; the shop screen sets it.
    std::function<void()> shopCashTextAnimate;

    // ---- prices, copied from the tuning table on the first frame (SetValues) ----
    int baseOfSpeedCost = 50;
    int coefficientOfSpeedCost = 40;
    int baseOfTransmissionCost = 550;
    int coefficientOfTransmissionCost = 500;
    int baseOfCoolerCost = 150;
    int coefficientOfCoolerCost = 200;
    int baseOfBrakeCost = 300;
    int coefficentOfBrakeCost = 250;
    int baseOfAccelerationCost = 150;
    int coefficentOfAccelerationCost = 75;
    int baseOfspeedOfGearCost = 150;
    int coefficientOfSpeedOfGearCost = 200;
    int baseOfNitroCost = 120;
    int coefficientOfNitroCost = 150;
    float engineCoolerUpgradeIncreaseAmount = 0.25f;  // s of overheat time per cooler level

    // The tiles of kinds 1 to 4 (set from upgradeButtons when the panel wakes).
    engine::GameObject* TransmissionUpgradeButton = nullptr;
    engine::GameObject* CoolerUpgradeButton = nullptr;
    engine::GameObject* BrakeUpgradeButton = nullptr;
    engine::GameObject* AccelerationUpgradeButton = nullptr;

    // Presses of each kind's tile or shop button in this scene.
    int engineUpgradeInScene = 0;
    int transmissionUpgradeInScene = 0;
    int coolerUpgradeInScene = 0;
    int brakeUpgradeInScene = 0;
    int accelerationUpgradeInScene = 0;
    int speedOfGearUpgradeInScene = 0;
    int nitroUpgradeInScene = 0;
    // The kind is offered for an ad: a press shows a rewarded ad instead of paying.
    bool isEngineFuncAds = false;
    bool isTransmissionFuncAds = false;
    bool isCoolerFuncAds = false;
    bool isBrakeFuncAds = false;
    bool isAccelerationFuncAds = false;
    bool isSpeedOfGearFuncAds = false;
    bool isNitroFuncAds = false;

    engine::Color upgradeButtonInsideColorinShop{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color upgradeButtonInsideColor{0.13f, 0.58f, 1.0f, 1.0f};         // affordable
    engine::Color upgradeButtonInsidePassiveColor{0.74f, 0.38f, 1.0f, 1.0f};  // while buying

    // ---- presses: a tile (shop = 0) or the shop's button (shop != 0) ----
    void HandleEventClickEngineUpgrade(int shop);
    void HandleEventClickSpeedOfGearUpgrade(int shop);
    void HandleEventClickNitroUpgrade(int shop);
    void HandleEventClickTransmissionUpgrade();
    void HandleEventClickCoolerUpgrade();
    void HandleEventClickBrakeUpgrade();
    void HandleEventClickAccelerationUpgrade();

    // ---- refreshes ----
    // The tiles of the layout the remote switches choose.
    void ShowAllUpgrades();
    void ShowEngineUpgrade();
    void ShowTransmissionUpgrade();
    void ShowCoolerUpgrade();
    void ShowBrakeUpgrade();
    void ShowAccelerationUpgrade();
    void ShowSpeedOfGearUpgrade();
    void ShowNitroUpgrade();
    // The shop's three buttons, and their owned-car (Open) and locked (Close) looks.
    void ShowEngineInShop();
    void ShowSpeeofGearInShop();
    void ShowNitroInShop();
    void OpenSHOPUpgrade();
    void CloseSHOPUpgrade();
    // A rewarded upgrade of the stat finished: its bars move on and the effect plays.
    void EngineRewardedUpgrade();
    void SpeedOfGearRewardedUpgrade();
    void NitroRewardedUpgrade();

    // Shows or hides the tiles of the current layout.
    void Activater(bool status) override;
    // Copies the prices from the tuning table.
    void SetValues();

    // Coins the next level of `kind` costs, from the panel's copies.
    int Price(UpgradeKind kind) const;
    // The profile's level of `kind`.
    static int LevelOf(UpgradeKind kind);
    static void SetLevelOf(UpgradeKind kind, int level);
    // The kind's press counter and ad-offer flag.
    int& UpgradeInScene(UpgradeKind kind);
    bool& FuncAds(UpgradeKind kind);
    // A press of the kind now asks for a rewarded ad (its ad offer, with ads on).
    bool OffersAd(UpgradeKind kind);
    engine::GameObject* TileObject(UpgradeKind kind) const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ShowTile(UpgradeKind kind);
    void Press(UpgradeKind kind, bool shop);
    void PayTile(UpgradeKind kind);
    void PayShop(UpgradeKind kind);
    void ShowInShop(UpgradeKind kind);
    void RewardedUpgrade(UpgradeKind kind);
    void RewardedBars(UpgradeKind kind);
    // Bars of the kind's stat row after a purchase (next bar only below the top bar).
    void PurchasedBars(UpgradeKind kind);
    void PushEffect(UpgradeKind kind);
    bool AtMaximum(UpgradeKind kind) const;
    // The level caption below the maximum, before (false) or after (true) the affordable shake.
    std::string LevelCaption(UpgradeKind kind, bool afterShake) const;
    std::string MaximumCaption(UpgradeKind kind) const;
    float CoolerBaseSeconds() const;
    // The fill's colour to `to`; unless `restart`, a fade to the same colour already under way
    // stands.
    engine::Tween* TintFill(UpgradeKind kind, engine::Color to, float durationSeconds,
                            bool restart = false);
    void TransmissionOnePurchaseRule();
    ShopUpgradeRow* RowOf(UpgradeKind kind);
    void AnimateStartScreenCoins();
    engine::Routine AfterTilePurchase(UpgradeKind kind, engine::Color back);
    engine::Routine AfterShopPurchase(UpgradeKind kind, engine::Color back);

    // The cooler's base is the player car's overheat time before the first refresh touched it.
    mutable engine::Ref<Player> coolerPlayer_;
    mutable float coolerBaseSeconds_ = 5.0f;
    // The acceleration bonus replaces itself: the torque before the first refresh is kept.
    engine::Ref<Vehicle> torqueVehicle_;
    float torqueBase_ = 0.0f;
    // The colour each fill was last sent to, so a per-frame rule does not restart its tween.
    std::array<std::optional<engine::Color>, kUpgradeKindCount> fillTarget_{};
    // Where each price caption sits beside its icon (the maximum centres it).
    std::array<float, kUpgradeKindCount> costTextX_{};
};
