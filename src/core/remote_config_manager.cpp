/*
 * Copies remote values into typed member fields when a scene's component awakes, and turns the
 * text ones into numbers, a vector or dates when asked. One table ties remote keys to fields and a
 * second gives numeric fields their limits; SetRemoteValues walks the first, KeepInRange the
 * second, and a number outside its limits goes back to its default. Per-level lists are kept as
 * text with '|' between entries and parsed on every call, level 1 being the first entry.
 * Unreadable text gives a fallback or an empty result, and repeated warnings are suppressed.
 */
#include "core/remote_config_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/local_time.h"
#include "publisher/remote_config.h"
#include "publisher/settings.h"

// Set by Awake and cleared by OnDestroy, so it is null before the first component awakes and after
// the last one is destroyed.
RemoteConfigManager* RemoteConfigManager::instance = nullptr;

namespace {

using Field = std::variant<bool RemoteConfigManager::*, int RemoteConfigManager::*,
                           float RemoteConfigManager::*, std::string RemoteConfigManager::*>;

// One remote key and the member it fills. The member pointer's type decides which RemoteConfig
// getter is used, so no separate type tag is needed.
struct Binding {
    const char* key;
    Field field;
};

// Remote key of every field; "ad_level_interval" feeds two of them.
const std::vector<Binding>& Bindings() {
    // Built once, on the first call. A new remote field needs a line here to be filled, and a line
    // in NumberRanges() too if it is a number with limits. Key and member spellings differ in
    // places ("Adfree_time" fills cooldownTime), so the key text must match the remote side
    // exactly.
    static const std::vector<Binding> bindings = {
        {"adsActive", &RemoteConfigManager::adsActive},
        {"removeAdsActive", &RemoteConfigManager::removeAdsActive},
        {"removeAdsOfferPanelStartLevel", &RemoteConfigManager::removeAdsOfferPanelStartLevel},
        {"bundlePacksActive", &RemoteConfigManager::bundlePacksActive},
        {"bundlePackOfferPanelStartLevel", &RemoteConfigManager::bundlePackOfferPanelStartLevel},
        {"ad_interval", &RemoteConfigManager::ad_interval},
        {"ad_level_interval", &RemoteConfigManager::ad_level_interval},
        {"ad_level_interval", &RemoteConfigManager::interstitial_start_level},
        {"is_banner_active", &RemoteConfigManager::is_banner_active},
        {"time_scale", &RemoteConfigManager::time_scale},
        {"interstitialAdAfterReward", &RemoteConfigManager::interstitialAdAfterReward},
        {"Adfree_active", &RemoteConfigManager::noAdsactive},
        {"Adfree_rw_amount", &RemoteConfigManager::noAdsRewardedCount},
        {"Adfree_time", &RemoteConfigManager::cooldownTime},
        {"nitroFullStart", &RemoteConfigManager::nitroFullStart},
        {"nitroFillMinute", &RemoteConfigManager::nitroFillMinute},
        {"nitroTotalValue", &RemoteConfigManager::nitroTotalValue},
        {"nitroMultiplier", &RemoteConfigManager::nitroMultiplier},
        {"nitroActivateLevel", &RemoteConfigManager::nitroActivateLevel},
        {"new_nitro_activation_on", &RemoteConfigManager::newnitroActivation},
        {"nitro_lock_activation", &RemoteConfigManager::nitrolockActivation},
        {"minimal_Nitro_active", &RemoteConfigManager::minimalNitroactivation},
        {"baseOfSpeedCost", &RemoteConfigManager::baseOfSpeedCost},
        {"coefficientOfSpeedCost", &RemoteConfigManager::coefficientOfSpeedCost},
        {"baseOfGearBoxCost", &RemoteConfigManager::baseOfGearBoxCost},
        {"coefficientOfGearBoxCost", &RemoteConfigManager::coefficientOfGearBoxCost},
        {"baseOfCoolerUpgradeCost", &RemoteConfigManager::baseOfCoolerUpgradeCost},
        {"coefficientOfCoolerUpgradeCost", &RemoteConfigManager::coefficientOfCoolerUpgradeCost},
        {"engineCoolerUpgradeIncreaseAmount",
         &RemoteConfigManager::engineCoolerUpgradeIncreaseAmount},
        {"baseOfBrakeCost", &RemoteConfigManager::baseOfBrakeCost},
        {"coefficentOfBrakeCost", &RemoteConfigManager::coefficentOfBrakeCost},
        {"baseOfAccelerationCost", &RemoteConfigManager::baseOfAccelerationCost},
        {"coefficentOfAccelerationCost", &RemoteConfigManager::coefficentOfAccelerationCost},
        {"baseOfSpeedOfGearUpgradeCost", &RemoteConfigManager::baseOfSpeedOfGearUpgradeCost},
        {"coefficientOfSpeedOfGearUpgradeCost",
         &RemoteConfigManager::coefficientOfSpeedOfGearUpgradeCost},
        {"baseOfNitroUpgradeCost", &RemoteConfigManager::baseOfNitroUpgradeCost},
        {"coefficientOfNitroUpgradeCost", &RemoteConfigManager::coefficientOfNitroUpgradeCost},
        {"new_upgrade_panel", &RemoteConfigManager::newUpgradePanel},
        {"gasBreakSystemActive", &RemoteConfigManager::gasBreakSystemActive},
        {"gasBreakSystemBalance", &RemoteConfigManager::gasBreakSystemBalance},
        {"gearBreakSystemActive", &RemoteConfigManager::gearBreakSystemActive},
        {"wheelTransformSystem", &RemoteConfigManager::wheelTransformSystem},
        {"tiptronic_activation_on", &RemoteConfigManager::tiptronicActivation},
        {"first_gear_auto", &RemoteConfigManager::firstgearauto},
        {"greeanArea_activation_on", &RemoteConfigManager::greenAreaGearUpActivation},
        {"green_area_GearUp_acceleration", &RemoteConfigManager::greenAreaGearUpAcceleration},
        {"gear_Text", &RemoteConfigManager::gearText},
        {"autoGearSpeedMultiplier", &RemoteConfigManager::autoGearSpeedMultiplier},
        {"kmh_coefficient", &RemoteConfigManager::kMHcoefficient},
        {"player_engine_torque", &RemoteConfigManager::playerengineTorque},
        {"player_speed_of_gear", &RemoteConfigManager::playerspeedOfGear},
        {"new_shop_panel_torq", &RemoteConfigManager::newShopPanelTorq},
        {"first_player_gearup_speed", &RemoteConfigManager::firstPlayerGearupSpeed},
        {"mid_player_gearup_speed", &RemoteConfigManager::midPlayerGearupSpeed},
        {"boss_player_gearup_speed", &RemoteConfigManager::bossPlayerGearupSpeed},
        {"player_customization_on", &RemoteConfigManager::playerCustomization},
        {"levels_excluding_customization", &RemoteConfigManager::customizationsExpectLevel},
        {"new_customization_enemy_act", &RemoteConfigManager::newCustomizationenemyact},
        {"set_enemy_values_by_player_for_alllevel",
         &RemoteConfigManager::SetEnemyvaluesbyPlayerforalllevel},
        {"enemyNearActive", &RemoteConfigManager::enemyNearActive},
        {"enemy_while_behind_torque", &RemoteConfigManager::enemywhilebehindTorq},
        {"enemy_while_behind_speedofGear", &RemoteConfigManager::enemywhilebehindSpeedofGear},
        {"enemy_while_ahead_torque", &RemoteConfigManager::enemywhileaheadTorq},
        {"enemy_while_ahead_speedofGear", &RemoteConfigManager::enemywhileaheadSpeedofGear},
        {"hardEnemy", &RemoteConfigManager::hardEnemy},
        {"enemyCountInLevel", &RemoteConfigManager::enemyCountInLevel},
        {"coefficientOfEnemyPower", &RemoteConfigManager::coefficientOfEnemyPower},
        {"bossLevelDensity", &RemoteConfigManager::bossLevelDensity},
        {"gameplayCameraOffset", &RemoteConfigManager::gameplayCameraOffset},
        {"level_structer_Show_Car", &RemoteConfigManager::levelStructerShowCar},
        {"updatedTrapsActive", &RemoteConfigManager::updatedTrapsActive},
        {"updatedBossTrapsActive", &RemoteConfigManager::updatedBossTrapsActive},
        {"is_level_end_ramp_tap_active", &RemoteConfigManager::is_level_end_ramp_tap_active},
        {"level_end_ramp_tap_force", &RemoteConfigManager::level_end_ramp_tap_force},
        {"ramp_cash_fonction", &RemoteConfigManager::ramp_cash_fonction},
        {"level_end_ramp_coin_base", &RemoteConfigManager::level_end_ramp_coin_base},
        {"enterNamePanelOpenLevel", &RemoteConfigManager::enterNamePanelOpenLevel},
        {"Drag_mode_on", &RemoteConfigManager::dragModeActivation},
        {"Drag_mode_unlocked_level", &RemoteConfigManager::dragStartLevel},
        {"Drag_mode_rw_car_on", &RemoteConfigManager::dragModeFiveNewRwcar},
        {"Drag_green_area_acceleration", &RemoteConfigManager::dragGreenAreaAcceleration},
        {"Drag_mode_kmh", &RemoteConfigManager::dragModeKmh},
        {"Drag_mode_speedOfGear", &RemoteConfigManager::dragModespeedOfGear},
        {"new_drag_mode_on", &RemoteConfigManager::dragbetweenLevelActivation},
        {"new_drag_mode_first_level", &RemoteConfigManager::draglevelstart},
        {"new_drag_mode_frequency", &RemoteConfigManager::dragLevelFrequency},
        {"new_drag_show_firs_time", &RemoteConfigManager::dragShowfirsttime},
        {"bonus_level_on", &RemoteConfigManager::bonusLevelActivation},
        {"bonus_start_level", &RemoteConfigManager::bonuslevelstart},
        {"bonus_frequency_level", &RemoteConfigManager::bonusLevelFrequency},
        {"bonus_level_no_ad", &RemoteConfigManager::bonusLevelNoAd},
        {"bonus_level_money_factor", &RemoteConfigManager::bonuslevelMoneyFactor},
        {"bonus_level_timer_count", &RemoteConfigManager::bonuslevelTimerCount},
        {"ontherun_on", &RemoteConfigManager::ontheRunActivation},
        {"ontherun_start_level", &RemoteConfigManager::ontheRunStartLevel},
        {"challenge_total_time", &RemoteConfigManager::challengetotaltime},
        {"challenge_speed_decrease_timer", &RemoteConfigManager::challengespeeddecreasetimer},
        {"challenge_enemy_power", &RemoteConfigManager::challengeenemypower},
        {"ontherun_open_level_two", &RemoteConfigManager::ontherunopenleveltwo},
        {"leveltwo_challenge_total_time", &RemoteConfigManager::leveltwochallengetotaltime},
        {"leveltwo_challenge_speed_decrease_timer",
         &RemoteConfigManager::leveltwochallengespeeddecreasetimer},
        {"leveltwo_challenge_enemy_power", &RemoteConfigManager::leveltwochallengeenemypower},
        {"santaEventActive", &RemoteConfigManager::santaEventActive},
        {"santaEventStartDate", &RemoteConfigManager::santaEventStartDate},
        {"santaEventEndDate", &RemoteConfigManager::santaEventEndDate},
        {"santaEventAnnounceDate", &RemoteConfigManager::santaEventAnnounceDate},
        {"eventJoinCost", &RemoteConfigManager::eventJoinCost},
        {"eventJoin_free_money_rw", &RemoteConfigManager::eventJoin_free_money_rw},
        {"eventCoinReward", &RemoteConfigManager::eventCoinReward},
        {"coefficientOfEnemyPowerForEvent", &RemoteConfigManager::coefficientOfEnemyPowerForEvent},
        {"level_skip_on", &RemoteConfigManager::levelSkipActivation},
        {"level_skip_fail_count", &RemoteConfigManager::levelFailCount},
        {"dynamic_bar_on", &RemoteConfigManager::dynamicrewarded},
        {"dynamic_bar_min_level", &RemoteConfigManager::dynamicRewardStartLevel},
        {"dynamic_bar_frequency", &RemoteConfigManager::DynamicRewardLevelFrequency},
        {"giftbox_activation_on", &RemoteConfigManager::giftboxActivation},
        {"chest_on", &RemoteConfigManager::chestActivation},
        {"chest_key_frequency", &RemoteConfigManager::chestLevelFrequency},
        {"new_shop_panel", &RemoteConfigManager::newShopPanel},
        {"new_shop_open_all_carmesh", &RemoteConfigManager::newShopOpenAllMash},
        {"shoplock_on", &RemoteConfigManager::shoplockactivation},
        {"shop_unlock_level", &RemoteConfigManager::shopUnlockLevel},
        {"rareCarClaimerBool", &RemoteConfigManager::rareCarClaimerBool},
        {"epicCarClaimerBool", &RemoteConfigManager::epicCarClaimerBool},
        {"trythiscar_popup_on", &RemoteConfigManager::trythiscarPopupActivation},
        {"trythiscar_Popup_start", &RemoteConfigManager::trythiscarPopupstart},
        {"trythiscar_Rewarded_Count", &RemoteConfigManager::trythiscarRewardedCount},
        {"set_car_level", &RemoteConfigManager::trythiscarCompletedLevel},
        {"special_event_on", &RemoteConfigManager::specialEventOn},
        {"keep_to_special_car", &RemoteConfigManager::keeptospecialCar},
        {"enviroment_active", &RemoteConfigManager::enviromentactvation},
        {"enviroment_popup_on", &RemoteConfigManager::enviromentPopupActivation},
        {"enviroment_Popup_start", &RemoteConfigManager::enviromentPopupstart},
        {"enviroment_Popup_Frequency", &RemoteConfigManager::enviromentPopupFrequency},
        {"enviroment_revise_on", &RemoteConfigManager::enviromentrevise},
        {"christmas_event_on", &RemoteConfigManager::chrismasEventactivation},
        {"rate_us_on", &RemoteConfigManager::rateUsActivation},
        {"rate_us_level", &RemoteConfigManager::rateUsStartlevel},
        {"rate_us_later_frequency", &RemoteConfigManager::rateUsLaterFrequency},
        {"rate_us_later_count", &RemoteConfigManager::rateUsLaterCount},
        {"isEditorBuild", &RemoteConfigManager::isEditorBuild},
        {"level_editor", &RemoteConfigManager::level_editor},
    };
    return bindings;
}

}  // namespace

// Reads the installed settings, so CoreServices::Start must have run before the first object is
// built. This holds for the local `defaults` object in SetRemoteValues too.
RemoteConfigManager::RemoteConfigManager() : isOrvexActive(Settings::Current().isOrvexActive) {}

// With isOrvexActive off, nothing is copied and no range is checked: the fields keep the values
// they were built with.
void RemoteConfigManager::Awake() {
    instance = this;
    RemoteConfig& remote = RemoteConfig::GetInstance();
    // Values sent by the automation `remote` command start with this scene.
    remote.ApplyStaged();
    if (isOrvexActive) SetRemoteValues();
}

void RemoteConfigManager::OnDestroy() {
    // If a new scene's component awoke before this one is destroyed, the pointer is already the
    // new one's and must stay.
    if (instance == this) instance = nullptr;
}

// Each field goes in as its own fallback, so an absent key leaves the field as it was. The range
// check comes last because it judges the numbers just read.
void RemoteConfigManager::SetRemoteValues() {
    RemoteConfig& remote = RemoteConfig::GetInstance();
    // A freshly built object holds the built-in values. Its constructor leaves `instance` alone,
    // so it does not replace the live component; it is only read from when a number has to be put
    // back.
    const RemoteConfigManager defaults;
    // For a key listed twice, such as "ad_level_interval", both fields ask for the same remote
    // value but each keeps its own fallback.
    for (const Binding& b : Bindings()) {
        std::visit(
            [&](auto member) {
                // The reference makes the assignments below write into the field; decay_t strips
                // it again so that the type tests see plain bool, int, float or string.
                auto& value = this->*member;
                using T = std::decay_t<decltype(value)>;
                // The constexpr is needed: the lambda is compiled for all four types, and with a
                // plain if the string assignment, for one, would also have to compile for a bool
                // field.
                if constexpr (std::is_same_v<T, bool>) value = remote.GetBool(b.key, value);
                if constexpr (std::is_same_v<T, int>) value = remote.GetInt(b.key, value);
                if constexpr (std::is_same_v<T, float>) value = remote.GetFloat(b.key, value);
                if constexpr (std::is_same_v<T, std::string>) value = remote.Get(b.key, value);
            },
            b.field);
    }
    // These three start false but an absent key means on.
    enemyNearActive = remote.GetBool("enemyNearActive", true);
    // The loop has already read this key with false as the fallback. Reading it again with true
    // changes the result only where the fallback is used.
    firstgearauto = remote.GetBool("first_gear_auto", true);
    dynamicrewarded = remote.GetBool("dynamic_bar_on", true);
    KeepInRange(defaults);
}

// ---- ranges --------------------------------------------------------------------------

// Values the race divides by, scales time or speed with: outside these a race
// never ends, runs backwards or fills with NaN. Levels, counts and prices are
// not negative, and bounds far above any tuning keep a typing slip (a digit
// too many, a stray sign) from reaching the game.
const std::vector<RemoteConfigManager::NumberRange>& RemoteConfigManager::NumberRanges() {
    using M = RemoteConfigManager;
    // The ends are held as double so that one table can describe int and float fields; KeepInRange
    // casts them to the field's type. The ends of an int field must therefore fit an int, as
    // 100000000 does.
    constexpr double kLevels = 100000;    // a start level: 0 is "from the first"
    constexpr double kCoins = 100000000;  // a price or a reward
    constexpr double kFrequency = 1000;   // every N levels
    constexpr double kSeconds = 86400;    // a clock or an interval
    // Also the upper end for the green-area accelerations and the level-two challenge's enemy
    // power, so changing it moves those as well.
    constexpr double kTorque = 1000;
    // Each row is key, member, lowest and highest accepted value, both ends included. The key
    // serves only the warning; the member decides what is checked, so the pair must be kept in
    // step with Bindings(). Text fields are not listed: their content is parsed when it is asked
    // for.
    static const std::vector<NumberRange> ranges = {
        {"time_scale", &M::time_scale, 0.05, 10.0},
        {"nitroMultiplier", &M::nitroMultiplier, 0.0, 100.0},
        {"kmh_coefficient", &M::kMHcoefficient, 0.01, 100.0},
        {"autoGearSpeedMultiplier", &M::autoGearSpeedMultiplier, 0.01, 100.0},
        {"player_speed_of_gear", &M::playerspeedOfGear, 0.01, 100.0},
        {"first_player_gearup_speed", &M::firstPlayerGearupSpeed, 0.01, 100.0},
        {"mid_player_gearup_speed", &M::midPlayerGearupSpeed, 0.01, 100.0},
        {"boss_player_gearup_speed", &M::bossPlayerGearupSpeed, 0.01, 100.0},
        {"Drag_mode_speedOfGear", &M::dragModespeedOfGear, 0.01, 100.0},
        {"Drag_mode_kmh", &M::dragModeKmh, 0.01, 100.0},
        {"enemy_while_behind_speedofGear", &M::enemywhilebehindSpeedofGear, 0.01, 100.0},
        {"enemy_while_ahead_speedofGear", &M::enemywhileaheadSpeedofGear, 0.01, 100.0},
        {"player_engine_torque", &M::playerengineTorque, 0.01, kTorque},
        {"new_shop_panel_torq", &M::newShopPanelTorq, 0.01, kTorque},
        {"enemy_while_behind_torque", &M::enemywhilebehindTorq, 0.0, kTorque},
        {"enemy_while_ahead_torque", &M::enemywhileaheadTorq, 0.0, kTorque},
        {"green_area_GearUp_acceleration", &M::greenAreaGearUpAcceleration, 0.0, kTorque},
        {"Drag_green_area_acceleration", &M::dragGreenAreaAcceleration, 0.0, kTorque},
        {"engineCoolerUpgradeIncreaseAmount", &M::engineCoolerUpgradeIncreaseAmount, 0.0, 100.0},
        // The tank's size; the refill divides by it.
        {"nitroTotalValue", &M::nitroTotalValue, 0.1, 1000.0},
        {"nitroFillMinute", &M::nitroFillMinute, 0, 10080},  // 0: full at once
        {"Adfree_time", &M::cooldownTime, 0, 10080},
        {"ad_interval", &M::ad_interval, 0, kSeconds},
        {"ad_level_interval", &M::ad_level_interval, 0, kLevels},
        {"ad_level_interval", &M::interstitial_start_level, 0, kLevels},
        {"Adfree_rw_amount", &M::noAdsRewardedCount, 1, 100},
        {"trythiscar_Rewarded_Count", &M::trythiscarRewardedCount, 1, 100},
        {"rate_us_later_count", &M::rateUsLaterCount, 0, 100},
        {"level_skip_fail_count", &M::levelFailCount, 1, 1000},
        {"removeAdsOfferPanelStartLevel", &M::removeAdsOfferPanelStartLevel, 0, kLevels},
        {"bundlePackOfferPanelStartLevel", &M::bundlePackOfferPanelStartLevel, 0, kLevels},
        {"nitroActivateLevel", &M::nitroActivateLevel, 0, kLevels},
        {"enterNamePanelOpenLevel", &M::enterNamePanelOpenLevel, 0, kLevels},
        {"Drag_mode_unlocked_level", &M::dragStartLevel, 0, kLevels},
        {"new_drag_mode_first_level", &M::draglevelstart, 0, kLevels},
        {"bonus_start_level", &M::bonuslevelstart, 0, kLevels},
        {"ontherun_start_level", &M::ontheRunStartLevel, 0, kLevels},
        {"dynamic_bar_min_level", &M::dynamicRewardStartLevel, 0, kLevels},
        {"shop_unlock_level", &M::shopUnlockLevel, 0, kLevels},
        {"trythiscar_Popup_start", &M::trythiscarPopupstart, 0, kLevels},
        {"set_car_level", &M::trythiscarCompletedLevel, 0, kLevels},
        {"enviroment_Popup_start", &M::enviromentPopupstart, 0, kLevels},
        {"rate_us_level", &M::rateUsStartlevel, 0, kLevels},
        // The boss level is taken modulo this; the other frequencies read 0 as never.
        {"bossLevelDensity", &M::bossLevelDensity, 1, kFrequency},
        {"new_drag_mode_frequency", &M::dragLevelFrequency, 0, kFrequency},
        {"bonus_frequency_level", &M::bonusLevelFrequency, 0, kFrequency},
        {"dynamic_bar_frequency", &M::DynamicRewardLevelFrequency, 0, kFrequency},
        // 0 places no key, a negative one a key on every level.
        {"chest_key_frequency", &M::chestLevelFrequency, -kFrequency, kFrequency},
        {"enviroment_Popup_Frequency", &M::enviromentPopupFrequency, 0, kFrequency},
        {"rate_us_later_frequency", &M::rateUsLaterFrequency, 0, kFrequency},
        {"baseOfSpeedCost", &M::baseOfSpeedCost, 0, kCoins},
        {"coefficientOfSpeedCost", &M::coefficientOfSpeedCost, 0, kCoins},
        {"baseOfGearBoxCost", &M::baseOfGearBoxCost, 0, kCoins},
        {"coefficientOfGearBoxCost", &M::coefficientOfGearBoxCost, 0, kCoins},
        {"baseOfCoolerUpgradeCost", &M::baseOfCoolerUpgradeCost, 0, kCoins},
        {"coefficientOfCoolerUpgradeCost", &M::coefficientOfCoolerUpgradeCost, 0, kCoins},
        {"baseOfBrakeCost", &M::baseOfBrakeCost, 0, kCoins},
        {"coefficentOfBrakeCost", &M::coefficentOfBrakeCost, 0, kCoins},
        {"baseOfAccelerationCost", &M::baseOfAccelerationCost, 0, kCoins},
        {"coefficentOfAccelerationCost", &M::coefficentOfAccelerationCost, 0, kCoins},
        {"baseOfSpeedOfGearUpgradeCost", &M::baseOfSpeedOfGearUpgradeCost, 0, kCoins},
        {"coefficientOfSpeedOfGearUpgradeCost", &M::coefficientOfSpeedOfGearUpgradeCost, 0, kCoins},
        {"baseOfNitroUpgradeCost", &M::baseOfNitroUpgradeCost, 0, kCoins},
        {"coefficientOfNitroUpgradeCost", &M::coefficientOfNitroUpgradeCost, 0, kCoins},
        {"eventJoinCost", &M::eventJoinCost, 0, kCoins},
        {"eventCoinReward", &M::eventCoinReward, 0, kCoins},
        {"bonus_level_money_factor", &M::bonuslevelMoneyFactor, 0, kCoins},
        {"level_end_ramp_coin_base", &M::level_end_ramp_coin_base, 0, kCoins},
        {"level_end_ramp_tap_force", &M::level_end_ramp_tap_force, 0, 1000},
        {"bonus_level_timer_count", &M::bonuslevelTimerCount, 1, kSeconds},
        {"leveltwo_challenge_total_time", &M::leveltwochallengetotaltime, 1, kSeconds},
        {"leveltwo_challenge_speed_decrease_timer", &M::leveltwochallengespeeddecreasetimer, 0,
         kSeconds},
        {"leveltwo_challenge_enemy_power", &M::leveltwochallengeenemypower, 0, kTorque},
    };
    return ranges;
}

// A value outside its range is replaced by the default, not moved to the nearest end: time_scale
// allows 0.05 to 10, so a remote 50 gives the default time scale and not 10. Each default should
// lie inside its own range, or it would be put back and warned about on every call.
void RemoteConfigManager::KeepInRange(const RemoteConfigManager& defaults) {
    // Lives for one call, so a bad value is reported again when the next component reads it.
    std::set<std::string_view> warned;  // a key that feeds two fields is named once
    for (const NumberRange& r : NumberRanges()) {
        std::visit(
            [&](auto field) {
                auto& value = this->*field;
                // Copied before the field is overwritten, since the warning shows the rejected
                // value.
                const auto remote = value;
                using T = std::decay_t<decltype(value)>;
                // In the field's own type, so a float end (0.01) is inside its range.
                // NaN fails both comparisons, so it is outside too.
                if (value >= static_cast<T>(r.low) && value <= static_cast<T>(r.high)) return;
                // The field is put back before the check for a repeated key, so the second field
                // of "ad_level_interval" is restored even though its warning is skipped.
                value = defaults.*field;
                if (!warned.insert(r.key).second) return;
                engine::Log::Warning("REMOTE",
                                     "remote value '{}' = {} is outside {}..{}; the default {} "
                                     "stands",
                                     r.key, remote, r.low, r.high, value);
            },
            r.field);
    }
}

// ---- lists ---------------------------------------------------------------------------

std::optional<int> RemoteConfigManager::ListEntry(std::string_view list, int index) {
    // Indexes count from 0 and the callers pass level - 1, so level 0 arrives here as -1 and has
    // no entry.
    if (index < 0) return std::nullopt;
    // `begin` is the start of the wanted entry. In "10|20|30" with index 2 it moves from 0 to 3 to
    // 6, and the entry runs from 6 to the end.
    size_t begin = 0;
    for (int i = 0; i < index; ++i) {
        begin = list.find('|', begin);
        if (begin == std::string_view::npos) return std::nullopt;
        ++begin;
    }
    // No further separator means this is the last entry, which runs to the end of the text. After
    // a final '|', `begin` equals the length of the text and the entry is empty.
    size_t end = list.find('|', begin);
    std::string_view entry =
        list.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
    while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
    while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    int value = 0;
    // from_chars takes no leading space and no plus sign, and ignores the locale. It reads "-5"
    // but rejects "+5"; a number too large for an int comes back as an error as well.
    auto [ptr, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    // The end pointer must reach the end of the entry, or "12x" and "1.5" would pass as 12 and 1.
    if (ec != std::errc() || ptr != entry.data() + entry.size() || entry.empty())
        return std::nullopt;
    return value;
}

// ListEntry plus a warning. `field` only names the list in the log, and the callers supply their
// own neutral value for an empty result.
std::optional<int> RemoteConfigManager::Entry(const std::string& list, const char* field,
                                              int index) const {
    std::optional<int> value = ListEntry(list, index);
    if (!value) {
        // Beyond the end is a normal case; a present entry that does not parse is bad data.
        size_t separators = static_cast<size_t>(std::count(list.begin(), list.end(), '|'));
        // A list with n separators has n + 1 entries, so index n is the last one present.
        // "10|x|30" has two separators: index 1 is present and gets a warning, index 3 is past the
        // end and stays silent.
        if (index >= 0 && static_cast<size_t>(index) <= separators) {
            // Kept for the whole run and keyed by field and index, not by content, so a different
            // bad value in the same place later is not logged again.
            static std::set<std::string> warned;
            std::string id = std::string(field) + "#" + std::to_string(index);
            if (warned.insert(id).second)
                engine::Log::Warning(
                    "REMOTE", "{} entry {} in \"{}\" is not an integer; the neutral value is used",
                    field, index + 1, list);
        }
    }
    return value;
}

// A number of 4 or more is answered with 3, as is a missing or unreadable entry. With "2|5|1",
// level 1 gives 2, level 2 gives 3, level 3 gives 1, and level 4, past the end, gives 3.
int RemoteConfigManager::EnemyCountInLevel(int level) const {
    std::optional<int> v = ListEntry(enemyCountInLevel, level - 1);  // lenient by rule: no warning
    if (!v || *v >= 4) return 3;
    return *v;
}

// Entries are percentages: with "80|120", level 2 reads 120 and gives 1.2. Level 3 has no entry
// and gives 1, which leaves a power it multiplies unchanged.
float RemoteConfigManager::EnemyPowerCoefficient(int level) const {
    std::optional<int> v = Entry(coefficientOfEnemyPower, "coefficientOfEnemyPower", level - 1);
    return v ? static_cast<float>(*v) / 100.0f : 1.0f;
}

// The same percentage rule, but with the event's own list and counted by event level.
float RemoteConfigManager::EventEnemyPowerCoefficient(int eventLevel) const {
    std::optional<int> v =
        Entry(coefficientOfEnemyPowerForEvent, "coefficientOfEnemyPowerForEvent", eventLevel - 1);
    return v ? static_cast<float>(*v) / 100.0f : 1.0f;
}

// A level without a readable entry gives 0, so the caller cannot tell a written 0 from a missing
// one.
int RemoteConfigManager::CustomizationExcluded(int level) const {
    return Entry(customizationsExpectLevel, "customizationsExpectLevel", level - 1).value_or(0);
}

// The long member name is a '|' list, not a single flag: each level has its own entry, and 0
// stands in for a missing one.
int RemoteConfigManager::EnemyValuesByPlayer(int level) const {
    return Entry(SetEnemyvaluesbyPlayerforalllevel, "SetEnemyvaluesbyPlayerforalllevel", level - 1)
        .value_or(0);
}

// The caller supplies the answer for a chase level beyond the list. With "60|45" and a fallback of
// 30, levels 1, 2 and 3 give 60, 45 and 30.
int RemoteConfigManager::ChallengeTotalTime(int chaseLevel, int fallback) const {
    return Entry(challengetotaltime, "challengetotaltime", chaseLevel - 1).value_or(fallback);
}

// Has its own list, which may be shorter than the total-time list; each of them falls back
// separately.
int RemoteConfigManager::ChallengeSpeedDecreaseTimer(int chaseLevel, int fallback) const {
    return Entry(challengespeeddecreasetimer, "challengespeeddecreasetimer", chaseLevel - 1)
        .value_or(fallback);
}

// Unlike EnemyPowerCoefficient, this returns the entry as a whole number, not divided by 100.
int RemoteConfigManager::ChallengeEnemyPower(int chaseLevel, int fallback) const {
    return Entry(challengeenemypower, "challengeenemypower", chaseLevel - 1).value_or(fallback);
}

// ---- camera offset and dates ---------------------------------------------------------

engine::Vector3 RemoteConfigManager::StringToVector3(std::string_view text,
                                                     bool wheelTransformSystem) {
    // The flag alone decides which offset stands in for unusable text. One bad part discards the
    // whole text: good parts are never mixed with fallback ones.
    const engine::Vector3 fallback = wheelTransformSystem ? engine::Vector3(5.22f, 2.4f, -2.3f)
                                                          : engine::Vector3(3.5f, 3.0f, -7.0f);
    float parts[3];
    int count = 0;
    size_t begin = 0;
    // One round per comma-separated part. "4, 2.5,-6 " gives 4, 2.5 and -6: strtof skips the space
    // before a number, and the small loop after it skips spaces behind.
    while (true) {
        size_t end = text.find(',', begin);
        // strtof needs text that ends in NUL, which a string_view does not promise, so the part is
        // copied.
        std::string part(text.substr(
            begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        // Must come before the write to parts[count], as the array has three elements. A fourth
        // part, even the empty one after the final comma in "1,2,3,", makes the text invalid.
        if (count == 3) return fallback;
        char* stop = nullptr;
        // `stop` is left at the first character not read; if it is still at the start of the part,
        // no number was found.
        parts[count] = std::strtof(part.c_str(), &stop);
        while (stop && *stop == ' ') ++stop;
        // The whole part must be read (a NUL inside the text would end it
        // early), and give a finite float: "1e99" or "nan" would put the
        // camera nowhere.
        if (part.empty() || stop == part.c_str() || stop != part.c_str() + part.size() ||
            !std::isfinite(parts[count]))
            return fallback;  // a part that is no number
        ++count;
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    if (count != 3) return fallback;
    return {parts[0], parts[1], parts[2]};
}

// Parses the text anew on each call; bad text gives the fallback without a log line.
engine::Vector3 RemoteConfigManager::GameplayCameraOffset() const {
    return StringToVector3(gameplayCameraOffset, wheelTransformSystem);
}

std::optional<std::chrono::system_clock::time_point> RemoteConfigManager::ParseEventDate(
    std::string_view text, std::string* error) {
    return engine::LocalTime::Parse(text, error, ' ');
}

// ParseEventDate plus a warning. An empty result means the text could not be read, so callers must
// test it before using the date.
std::optional<std::chrono::system_clock::time_point> RemoteConfigManager::EventDate(
    const std::string& text, const char* field) const {
    std::string error;
    auto moment = ParseEventDate(text, &error);
    if (!moment) {
        // Asked every second while the event button counts down: one line per bad value.
        static std::set<std::string> warned;
        // The key holds both field and text, so a new bad value in the same field is logged too,
        // while the same one stays quiet for the rest of the run.
        if (warned.insert(std::string(field) + "=" + text).second)
            engine::Log::Warning("REMOTE", "{} {}; read as no date", field, error);
    }
    return moment;
}

// Parsed from the text on every call, so it follows the field when SetRemoteValues changes it.
// Start, end and announcement are read independently: one bad date leaves the other two usable,
// and comparing them is left to the caller.
std::optional<std::chrono::system_clock::time_point> RemoteConfigManager::SantaEventStart() const {
    return EventDate(santaEventStartDate, "santaEventStartDate");
}
std::optional<std::chrono::system_clock::time_point> RemoteConfigManager::SantaEventEnd() const {
    return EventDate(santaEventEndDate, "santaEventEndDate");
}
std::optional<std::chrono::system_clock::time_point> RemoteConfigManager::SantaEventAnnounce()
    const {
    return EventDate(santaEventAnnounceDate, "santaEventAnnounceDate");
}
