#pragma once
// The tuning table: every tunable number and feature switch of the game with
// its built-in default, overwritten once per scene load from the remote
// values when `isOrvexActive` is on. Every other screen reads it through
// `instance` at the moment of use. It initialises before every other
// component of the scene (ExecutionOrder), so readers that copy values in
// their own initialisation see the remote ones.
//
// List values are strings split at "|", indexed by a level counter - 1; the
// readers below apply each list's fallback. An entry that is not an integer
// counts as beyond the list (its neutral value), with one warning.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector3.h"

class RemoteConfigManager : public engine::Behaviour {
  public:
    static RemoteConfigManager* instance;

    // When false the remote values are not consulted and every field keeps its default.
    // Taken from the settings when the component is created; a scene may change it
    // before the component wakes.
    bool isOrvexActive = false;

    // Ads are shown at all.
    bool adsActive = true;
    // The remove-ads offer is live: the play screen shows its button from
    // `removeAdsOfferPanelStartLevel` on, the settings panel shows the restore button, and the ad
    // facade takes its ad-free state from the no-ads purchase.
    bool removeAdsActive = false;
    // First level at which the play screen shows the remove-ads button.
    int removeAdsOfferPanelStartLevel = 3;
    // The bundle offer is live: the play screen shows its button from
    // `bundlePackOfferPanelStartLevel` on; the settings panel shows the restore button when this or
    // `removeAdsActive` is on.
    bool bundlePacksActive = false;
    // First level at which the play screen shows the bundle button.
    int bundlePackOfferPanelStartLevel = 3;
    // Seconds that must pass after an interstitial or a completed rewarded ad before the next
    // interstitial.
    int ad_interval = 30;
    // Levels that must pass between two interstitials.
    int ad_level_interval = 0;
    // Interstitials start only after this level.
    int interstitial_start_level = 1;
    // The banner is loaded and shown.
    bool is_banner_active = true;
    // Global time scale set when the ad facade initialises.
    float time_scale = 1.0f;
    // When false, the level-end sequence asks for an interstitial just before it opens the victory
    // screen, on levels where no car or money reward panel takes the screen first.
    bool interstitialAdAfterReward = true;
    // The ad-free zone offer is live.
    bool noAdsactive = false;
    // Rewarded ads to watch to earn the ad-free zone.
    int noAdsRewardedCount = 6;
    // Minutes of the ad-free zone, and of the cooldown after it.
    int cooldownTime = 1;
    // On level `nitroActivateLevel` the nitro tank starts full.
    bool nitroFullStart = true;
    // Minutes for the nitro tank to refill.
    int nitroFillMinute = 20;
    // Nitro tank capacity when `newShopPanel` is off.
    float nitroTotalValue = 5.0f;
    // Torque multiplier while nitro burns.
    float nitroMultiplier = 3.0f;
    // Level from which nitro is available.
    int nitroActivateLevel = 3;
    // Switch-style nitro control.
    bool newnitroActivation = false;
    // The locked-nitro panel is used.
    bool nitrolockActivation = true;
    // The minimal nitro variant is used.
    bool minimalNitroactivation = false;
    // Engine upgrade cost base.
    int baseOfSpeedCost = 50;
    // Engine upgrade cost step.
    int coefficientOfSpeedCost = 40;
    // Transmission upgrade cost base.
    int baseOfGearBoxCost = 550;
    // Transmission upgrade cost step.
    int coefficientOfGearBoxCost = 500;
    // Cooler upgrade cost base.
    int baseOfCoolerUpgradeCost = 150;
    // Cooler upgrade cost step.
    int coefficientOfCoolerUpgradeCost = 200;
    // Added to the engine's overheat time per cooler level.
    float engineCoolerUpgradeIncreaseAmount = 0.25f;
    // Brake upgrade cost base.
    int baseOfBrakeCost = 300;
    // Brake upgrade cost step.
    int coefficentOfBrakeCost = 250;
    // Acceleration upgrade cost base.
    int baseOfAccelerationCost = 150;
    // Acceleration upgrade cost step.
    int coefficentOfAccelerationCost = 75;
    // Gear-speed upgrade cost base.
    int baseOfSpeedOfGearUpgradeCost = 150;
    // Gear-speed upgrade cost step.
    int coefficientOfSpeedOfGearUpgradeCost = 200;
    // Nitro upgrade cost base.
    int baseOfNitroUpgradeCost = 120;
    // Nitro upgrade cost step.
    int coefficientOfNitroUpgradeCost = 150;
    // The newer upgrade panel layout.
    bool newUpgradePanel = false;
    // Pedal levels: on levels other than level 1 and boss levels the car shifts by itself and the
    // player drives with gas and brake pedals.
    bool gasBreakSystemActive = false;
    // The pedal control is used on every level, with its own road selection, camera and tutorials.
    bool gasBreakSystemBalance = false;
    // A brake pedal with its tutorial stands beside the gear knob, and the engine does not overheat
    // in the top gear.
    bool gearBreakSystemActive = false;
    // Wheel-transformation levels: water, ice and normal road stretches with the wheel switch.
    bool wheelTransformSystem = false;
    // Tiptronic shifting on the gear knob.
    bool tiptronicActivation = false;
    // First gear engages by itself on every level but level 1. Read with the fallback true.
    bool firstgearauto = false;
    // A shift inside the green band of the engine-speed gauge gives extra torque.
    bool greenAreaGearUpActivation = true;
    // Engine torque set after a green-band shift.
    float greenAreaGearUpAcceleration = 3.5f;
    // Text of the gear label.
    std::string gearText = "GEAR";
    // Speed multiplier of automatic shifting.
    float autoGearSpeedMultiplier = 2.0f;
    // Factor from road speed to the shown km/h.
    float kMHcoefficient = 3.6f;
    // Engine torque of the player car.
    float playerengineTorque = 3.0f;
    // Gear-change speed of the player car.
    float playerspeedOfGear = 1.5f;
    // Base gear-change speed in the newer shop model, from which the car's own value and its
    // upgrades are taken off.
    float newShopPanelTorq = 3.0f;
    // Per-gear torque adjustment for player cars of the first class.
    float firstPlayerGearupSpeed = 1.3f;
    // The same for middle-class player cars.
    float midPlayerGearupSpeed = 1.6f;
    // The same for boss-class player cars.
    float bossPlayerGearupSpeed = 2.0f;
    // The player car takes the per-class adjustment above, and rivals copy a share of the player's
    // tuning.
    bool playerCustomization = true;
    // Per-level flag list; 1 excludes the level from the player car adjustment.
    std::string customizationsExpectLevel =
        "0|1|0|1|0|1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0";
    // On levels flagged in `SetEnemyvaluesbyPlayerforalllevel`, rivals take the player's gear
    // speed.
    bool newCustomizationenemyact = false;
    // Per-level flag list for the previous row.
    std::string SetEnemyvaluesbyPlayerforalllevel =
        "0|1|0|1|0|1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0";
    // Rivals switch between their behind and ahead tuning as they pass the player. Read with the
    // fallback true.
    bool enemyNearActive = false;
    // Rival engine torque while behind the player.
    float enemywhilebehindTorq = 6.0f;
    // Rival gear-change speed while behind.
    float enemywhilebehindSpeedofGear = 2.0f;
    // Rival engine torque while ahead.
    float enemywhileaheadTorq = 2.0f;
    // Rival gear-change speed while ahead.
    float enemywhileaheadSpeedofGear = 0.5f;
    // Every rival gets the hard-rival boost.
    bool hardEnemy = true;
    // Rivals per level.
    std::string enemyCountInLevel =
        "0|1|1|1|1|3|3|3|2|2|3|3|3|2|2|3|3|3|2|2|3|3|3|2|2|3|3|3|2|2|3|3|3|2|2|3|3|3|2|2|3|3";
    // Rival power per level, in percent.
    std::string coefficientOfEnemyPower =
        "100|200|200|200|250|250|300|200|250|150|550|300|300|300|300|300|300|300|300|300|300|300|"
        "300|300|300|300|300|300|300|300|300|300|300|300|300|300|300|300|300|300|300";
    // Every this many levels comes a boss level.
    int bossLevelDensity = 5;
    // Follow-camera offset during the race.
    std::string gameplayCameraOffset = "3.5,3,-7";
    // The level-progress strip shows car pictures; the strip clears this field itself from level
    // `bossLevelDensity` × 12 + 1 on.
    bool levelStructerShowCar = true;
    // The newer traps are placed on normal levels.
    bool updatedTrapsActive = false;
    // The newer traps are placed on boss levels.
    bool updatedBossTrapsActive = false;
    // After the finish line the player taps to push the car up the end ramp.
    bool is_level_end_ramp_tap_active = true;
    // Force of one end-ramp push, times 1000.
    int level_end_ramp_tap_force = 5;
    // The level-end coin reward is `level_end_ramp_coin_base` times the ramp factor reached,
    // instead of the finish speed divided by 10 times that factor.
    bool ramp_cash_fonction = false;
    // Coins per ramp factor step.
    int level_end_ramp_coin_base = 10;
    // Level at which the play screen and the name panel time their cross-promotion hooks; the hooks
    // do nothing.
    int enterNamePanelOpenLevel = 3;
    // The drag race is offered.
    bool dragModeActivation = true;
    // Level from which the drag race unlocks.
    int dragStartLevel = 8;
    // When a drag win brings the drag level to 6, a new car is offered for a rewarded ad.
    bool dragModeFiveNewRwcar = true;
    // Engine torque after a green-band shift in the drag race.
    float dragGreenAreaAcceleration = 10.0f;
    // Factor from road speed to the shown km/h in the drag race.
    float dragModeKmh = 3.6f;
    // Gear-change speed of the player car in the drag race.
    float dragModespeedOfGear = 1.0f;
    // The drag race is also offered between levels.
    bool dragbetweenLevelActivation = false;
    // First level after which the between-levels drag offer opens.
    int draglevelstart = 4;
    // Levels between two between-levels drag offers.
    int dragLevelFrequency = 5;
    // How the between-levels drag offer waits before it opens: for the gift box (on) or until a
    // rewarded ad is ready (off).
    bool dragShowfirsttime = true;
    // The bonus level is offered.
    bool bonusLevelActivation = false;
    // First level on which the bonus level is offered.
    int bonuslevelstart = 2;
    // The bonus level is offered on every this-many-th level from `bonuslevelstart` on.
    int bonusLevelFrequency = 1;
    // The bonus level is entered with a free button instead of a rewarded ad.
    bool bonusLevelNoAd = true;
    // Coins per bonus pickup.
    int bonuslevelMoneyFactor = 15;
    // Seconds on the bonus level clock.
    int bonuslevelTimerCount = 25;
    // The chase mode is offered.
    bool ontheRunActivation = true;
    // Level from which the chase mode unlocks.
    int ontheRunStartLevel = 4;
    // Chase clock in seconds, per chase level.
    std::string challengetotaltime = "30|27|25";
    // Remaining seconds of the chase clock at and below which the pursuer slows down, per chase
    // level.
    std::string challengespeeddecreasetimer = "19|18|10";
    // Pursuer engine torque, per chase level.
    std::string challengeenemypower = "3|4|6";
    // Level 2 of the main line is played as a chase.
    bool ontherunopenleveltwo = true;
    // Chase clock on level 2.
    int leveltwochallengetotaltime = 30;
    // The same on level 2.
    int leveltwochallengespeeddecreasetimer = 19;
    // Pursuer torque on level 2.
    int leveltwochallengeenemypower = 3;
    // The timed event is live.
    bool santaEventActive = true;
    // Event start, local date and time.
    std::string santaEventStartDate = "2021-02-27 19:00:00";
    // Event end, local date and time.
    std::string santaEventEndDate = "2021-03-28 23:59:00";
    // Moment from which the event is announced.
    std::string santaEventAnnounceDate = "2021-02-27 18:16:59";
    // Coin price of joining the event.
    int eventJoinCost = 100;
    // Which join choices the event offers; clamped to 0..2.
    int eventJoin_free_money_rw = 2;
    // Coins shown as the event's reward.
    int eventCoinReward = 1000;
    // Rival power per event level, in percent.
    std::string coefficientOfEnemyPowerForEvent = "50|80|100|120|80|80|100|120|80|80|100|120";
    // After repeated failures the failure screen offers to skip the level.
    bool levelSkipActivation = true;
    // Failures in a row before the skip is offered.
    int levelFailCount = 2;
    // The victory screen shows the moving multiplier bar. Read with the fallback true.
    bool dynamicrewarded = false;
    // Level after which the multiplier bar first shows.
    int dynamicRewardStartLevel = 4;
    // Levels between two multiplier-bar victories.
    int DynamicRewardLevelFrequency = 5;
    // The gift box is shown on the play screen.
    bool giftboxActivation = true;
    // Chest keys are placed on the road.
    bool chestActivation = false;
    // A key is placed on every level that is a multiple of this number.
    int chestLevelFrequency = 2;
    // The newer car shop and car model: cars carry their own torque, gear count and nitro time.
    bool newShopPanel = false;
    // The newer shop shows every car model, locked or not.
    bool newShopOpenAllMash = false;
    // The shop button stays locked until `shopUnlockLevel`.
    bool shoplockactivation = false;
    // Level at which the shop unlocks; the lock shows "LEVEL " and this number.
    int shopUnlockLevel = 4;
    // Rare-car rewards are offered at level end.
    bool rareCarClaimerBool = true;
    // Epic-car rewards are offered after boss levels.
    bool epicCarClaimerBool = true;
    // The try-this-car offer is live.
    bool trythiscarPopupActivation = true;
    // Level on which the try-this-car offer opens.
    int trythiscarPopupstart = 4;
    // Rewarded ads needed to try or keep the offered car.
    int trythiscarRewardedCount = 1;
    // Level at which the tried car is offered to keep.
    int trythiscarCompletedLevel = 5;
    // The special car and its skybox are offered.
    bool specialEventOn = true;
    // The special car stays offered after the special event.
    bool keeptospecialCar = true;
    // The environment selection is live.
    bool enviromentactvation = true;
    // The environment offer popup is live.
    bool enviromentPopupActivation = true;
    // First level of the environment popup.
    int enviromentPopupstart = 3;
    // Levels between two environment popups.
    int enviromentPopupFrequency = 1;
    // The revised environment screen.
    bool enviromentrevise = false;
    // The winter environment event.
    bool chrismasEventactivation = false;
    // The rate prompt is live.
    bool rateUsActivation = true;
    // First level of the rate prompt.
    int rateUsStartlevel = 3;
    // Levels between prompts after "later".
    int rateUsLaterFrequency = 5;
    // The prompt that comes after this many "later" answers less one shows a no-thanks button
    // instead of the later button.
    int rateUsLaterCount = 2;
    // Development build: the settings panel shows its two debug entries, and a number typed as the
    // player name jumps to that level.
    bool isEditorBuild = false;
    // The debug options panel is set up when the game starts.
    bool level_editor = true;

    RemoteConfigManager();

    // Reads every field from the remote values in one pass, each with its
    // current value as the fallback (the three flags noted above: true).
    void SetRemoteValues();

    // ---- list readers ----
    // Rivals on `level`: a missing or unparsable entry gives 3, and 4 or more is cut to 3.
    int EnemyCountInLevel(int level) const;
    // Rival power factor on `level` (the percentage / 100); 1.0 beyond the list.
    float EnemyPowerCoefficient(int level) const;
    // The same for the timed event's `eventLevel`.
    float EventEnemyPowerCoefficient(int eventLevel) const;
    // The per-level flag lists; 0 beyond the list.
    int CustomizationExcluded(int level) const;
    int EnemyValuesByPlayer(int level) const;
    // The chase lists by chase level; `fallback` beyond the list.
    int ChallengeTotalTime(int chaseLevel, int fallback = 0) const;
    int ChallengeSpeedDecreaseTimer(int chaseLevel, int fallback = 0) const;
    int ChallengeEnemyPower(int chaseLevel, int fallback = 0) const;
    // `gameplayCameraOffset` as a vector, with the fallback of the level kind.
    engine::Vector3 GameplayCameraOffset() const;
    // The three event dates as moments of the device's local time; nothing when
    // unparsable, with one warning naming the key, the text and the fault.
    std::optional<std::chrono::system_clock::time_point> SantaEventStart() const;
    std::optional<std::chrono::system_clock::time_point> SantaEventEnd() const;
    std::optional<std::chrono::system_clock::time_point> SantaEventAnnounce() const;

    // ---- parsing used by the readers ----
    // Entry `index` (0-based) of a "|"-separated integer list; nothing when
    // beyond the list or not an integer.
    static std::optional<int> ListEntry(std::string_view list, int index);
    // "x,y,z": exactly three decimal numbers, otherwise the fallback (3.5, 3, -7),
    // or (5.22, 2.4, -2.3) when `wheelTransformSystem` is on.
    static engine::Vector3 StringToVector3(std::string_view text, bool wheelTransformSystem);
    // "yyyy-MM-dd HH:mm:ss" in the device's local time; on failure `error` names
    // the text and what is wrong with it.
    static std::optional<std::chrono::system_clock::time_point> ParseEventDate(
        std::string_view text, std::string* error = nullptr);

    // A number the remote document may set, and the values it may take (both
    // ends included). Outside them the default stands, with one warning.
    struct NumberRange {
        const char* key;
        std::variant<int RemoteConfigManager::*, float RemoteConfigManager::*> field;
        double low, high;
    };
    static const std::vector<NumberRange>& NumberRanges();

  private:
    // Puts each ranged value back to its default (`defaults`) when the remote
    // document sets it outside its range.
    void KeepInRange(const RemoteConfigManager& defaults);

  protected:
    int ExecutionOrder() const override { return -10000; }
    void Awake() override;
    void OnDestroy() override;

  private:
    std::optional<int> Entry(const std::string& list, const char* field, int index) const;
    std::optional<std::chrono::system_clock::time_point> EventDate(const std::string& text,
                                                                   const char* field) const;
};
