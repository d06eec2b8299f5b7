/*
 * Moves the tank's content between the store, the menu countdown and the race. StartProporties()
 * picks the switch, fixes the capacity and turns the stored content into elapsed refill seconds,
 * from which NitroFillerProgressShow() counts on once a second. NitroRaceStart() stops that and
 * copies the content to `nitroTotalTempValue`; NitroBurnt() then adds to `nitroUsageTime`, and
 * NitroCloserHandleEvent() stores the difference. The needle is worked out from those two values,
 * while the new-style bar is drained by frame time in Update().
 */
#include "controls/nitro/gameplay_nitro_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/level_asset_create.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "publisher/orvex.h"
#include "race/camera_controller.h"
#include "race/car_context.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/vehicle.h"
#include "services/ad_manager.h"

GameplayNitroPanel* GameplayNitroPanel::instance = nullptr;

namespace {

// The countdown is scheduled and cancelled by this name, so it has to be the same string that
// Methods() binds.
constexpr const char* kCountdown = "NitroFillerProgressShow";
// The classic needle sweeps 0.06..0.81 of its half turn: never quite empty or full.
constexpr float kGaugeMin = 0.06f;
constexpr float kGaugeMax = 0.81f;

// Seconds with one decimal at most, none when it is zero: 2.5 → "2.5", 3.0 → "3".
std::string Tenths(float seconds) {
    // Rounding comes before the split into whole and tenth, so 2.96 becomes 30 tenths and prints
    // "3". Negative input counts as zero.
    const long tenths = std::lround(std::max(0.0, static_cast<double>(seconds)) * 10.0);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text;
}

// Pads only; a value of 100 or more keeps all its digits, so a long refill shows three-digit
// minutes.
std::string TwoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

using engine::Show;

}  // namespace

const engine::MethodTable* GameplayNitroPanel::Methods() const {
    static const engine::MethodTable t = engine::MethodTable::Of<GameplayNitroPanel>(
        {{kCountdown, &GameplayNitroPanel::NitroFillerProgressShow}});
    return &t;
}

// ---- lifecycle ------------------------------------------------------------------

void GameplayNitroPanel::Awake() {
    instance = this;
    // Gives UseSwitch() a switch whose shown state it can carry over when the scene has set none.
    if (!nitroSwitch) nitroSwitch = classicSwitch;
    // The operation captures `this`, so OnDestroy() has to clear it before the panel goes.
    AdManager::SetRewardOperation(AdManager::RewardedAdsType::NITRO,
                                  [this] { NitroFillerRewardTrigger(); });
}

void GameplayNitroPanel::OnDestroy() {
    // The refill of this menu is saved before the next scene rebuilds it from the store.
    GameManager::SaveNitroPercentage();
    // When a newer panel has taken over, `instance` and the reward operation are that panel's and
    // must stay.
    if (instance != this) return;
    instance = nullptr;
    AdManager::ClearRewardOperation(AdManager::RewardedAdsType::NITRO);
}

void GameplayNitroPanel::CloseNitro() {
    Vehicle* car = PlayerVehicle();
    // The test matters because closing writes to the store: before NitroRaceStart() the race-start
    // content is 0, and an unconditional close would empty the tank.
    if (switchMode || (car && car->isNitroOnline)) NitroCloserHandleEvent();
}

void GameplayNitroPanel::NitroStartProperties(float nitroSeconds) {
    // Has to be set first, since StartProporties() reads it through Capacity() and for the
    // new-style seconds.
    NitroTime = nitroSeconds;
    StartProporties();
}

void GameplayNitroPanel::OnApplicationPause(bool paused) {
    // A phone may end a paused game without another call.
    if (paused) GameManager::SaveNitroPercentage();
}

void GameplayNitroPanel::Start() {
    StartProporties();
}

// ---- set-up and the refill countdown ----------------------------------------------

float GameplayNitroPanel::Capacity() const {
    const RemoteConfigManager& rc = CarRemote();
    return rc.newShopPanel ? NitroTime : rc.nitroTotalValue;
}

int GameplayNitroPanel::ElapsedSeconds(float content, int refillSeconds, float capacity) {
    // The divisor is the capacity's whole seconds (3 for 3.4), as the stored
    // progress of every player has been reconstructed so far.
    int wholeCapacity = static_cast<int>(capacity);
    if (wholeCapacity < 1) {
        engine::Log::Error("NITRO",
                           "tank capacity {} s is below one second; the refill countdown uses 1",
                           capacity);
        wholeCapacity = 1;
    }
    // Multiplies before the whole-number division to keep precision: 1.5 s of a 3.4 s tank with a
    // 300 s refill gives 450 / 3 = 150. With a fractional capacity the result can pass the refill
    // time, as a full 3.5 s tank gives 1050 / 3 = 350; the next countdown step then counts as
    // full.
    return static_cast<int>(content * static_cast<float>(refillSeconds)) / wholeCapacity;
}

void GameplayNitroPanel::StartProporties() {
    const RemoteConfigManager& rc = CarRemote();
    const int level = GameManager::Level();
    const bool eventScene = InEventScene();

    // 1. Which switch, the lock icon, and the countdown (restarted: one step a second).
    CancelInvoke(kCountdown);
    // The event scene gets no refill countdown, and its lock icon is left as it was.
    if (eventScene) {
        UseSwitch(eventNitroSwitch ? eventNitroSwitch : classicSwitch);
    } else {
        if (level < 3) {
            Show(nitroLock, rc.nitrolockActivation);
            Show(nitroAds, false);
        } else {
            Show(nitroLock, false);
        }
        UseSwitch(rc.newnitroActivation ? newStyleSwitch : classicSwitch);
        InvokeRepeating(kCountdown, 1.0f, 1.0f);
    }

    // 2. The first nitro level starts with a full tank.
    const float capacity = Capacity();
    // Comes before the content is read, so the clamp and the countdown below see the full tank.
    // Each set-up on this level fills it again, including one caused by a new tank size.
    if (level == rc.nitroActivateLevel && rc.nitroFullStart)
        GameManager::SetNitroPercentage(capacity);

    // 3. The capacity in use; the content within it.
    nitroTotalTime = capacity;
    const float content = GameManager::NitroPercentage();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. The store is written only when the value changes, as when 4 s are left in a tank
    // cut to 3 s.
    const float clamped = std::clamp(content, 0.0f, std::max(capacity, 0.0f));
    if (clamped != content) GameManager::SetNitroPercentage(clamped);

    // 4. The countdown resumes where the stored content puts it.
    minuteToSecond = rc.nitroFillMinute * 60;
    secondTotal = ElapsedSeconds(clamped, minuteToSecond, nitroTotalTime);

    // 5. The new-style switch starts full; the refill panel shows on nitro levels.
    if (rc.newnitroActivation) {
        // Outside the event scene the first countdown step, a second later, replaces this with the
        // refill's real share.
        SetNewStyleBar(1.0f);
        // Comes after step 1 on purpose of order: with an activation level of 1 or 2 it shows
        // again the panel that step 1 hid. A level of 0 turns this off.
        if (rc.nitroActivateLevel != 0 && level >= rc.nitroActivateLevel && !eventScene)
            Show(nitroAds, true);
    }
}

// Also called directly by NitroFillerRewardTrigger(). With a 300 s refill and 149 s elapsed, the
// step makes it 150, shows "02:30", sets the bar to 0.5 and the content of a 3 s tank to 1.5.
void GameplayNitroPanel::NitroFillerProgressShow() {
    const RemoteConfigManager& rc = CarRemote();
    // 1.
    ++secondTotal;
    secondLeft = minuteToSecond - secondTotal;

    // 2. Full: the panel says so and the countdown ends.
    if (secondLeft <= 0) {
        if (nitroAdsText) nitroAdsText->text = "FULL!";
        if (rc.newnitroActivation) SetNewStyleBar(1.0f);
        // The tween runs on after this call, so its functions hold the image pointer itself and
        // not the panel.
        if (engine::Image* bar = nitroMainProgressBar)
            engine::Tweens::To<float>([bar] { return bar->fillAmount(); },
                                      [bar](float v) { bar->SetFillAmount(v); }, 1.0f, 0.3f)
                ->SetTarget(bar);
        Show(nitroAdsButton, false);
        Show(nitroAdsBadge, false);
        CancelInvoke(kCountdown);
        GameManager::SaveNitroPercentage();
        return;
    }

    // 3. Counting down: the time left, the bar, and the content it stands for.
    if (nitroAdsText)
        nitroAdsText->text = TwoDigits(secondLeft / 60) + ":" + TwoDigits(secondLeft % 60);
    const float fill = 1.0f - static_cast<float>(secondLeft) / static_cast<float>(minuteToSecond);
    if (nitroMainProgressBar) nitroMainProgressBar->SetFillAmount(fill);
    // Saving is left to SaveNitroPercentage(), which runs when the countdown reaches full, in
    // CancelProgressShowInvoke(), at the race start, on pause and on destroy.
    GameManager::SetNitroPercentageUnsaved(
        std::clamp(nitroTotalTime * fill, 0.0f, std::max(nitroTotalTime, 0.0f)));
    if (rc.newnitroActivation) SetNewStyleBar(fill);
}

void GameplayNitroPanel::CancelProgressShowInvoke() {
    CancelInvoke(kCountdown);
    GameManager::SaveNitroPercentage();
}

// ---- refill by ad ---------------------------------------------------------------

void GameplayNitroPanel::NitroFillerHandleEvent() {
    if (GameManager::NitroPercentage() >= Capacity()) return;  // full: nothing to refill
    if (!AdManager::Instance) {
        engine::Log::Info("NITRO", "refill: no ad service in this scene, no ad is shown");
        return;
    }
    // Nothing is refilled here; the reward comes back through the operation registered in Awake().
    AdManager::Instance->ShowRewarded(AdManager::RewardedAdsType::NITRO);
}

void GameplayNitroPanel::NitroFillerRewardTrigger() {
    CancelInvoke(kCountdown);
    GameManager::SetNitroPercentage(Capacity());
    // Puts the countdown at its end so that the direct step below takes the "full" branch: 3 s of
    // a 3 s tank with a 300 s refill gives 300, the step makes it 301, and -1 s are left.
    secondTotal = ElapsedSeconds(Capacity(), minuteToSecond, nitroTotalTime);
    NitroFillerProgressShow();
    NitroFuelBarShow();
}

// ---- the race -------------------------------------------------------------------

void GameplayNitroPanel::NitroRaceStart() {
    CancelInvoke(kCountdown);
    GameManager::SaveNitroPercentage();
    // Taken after the countdown is cancelled, so no later step can change the content the race is
    // reckoned from.
    nitroTotalTempValue = GameManager::NitroPercentage();
    Show(nitroSwitch, true);
    NitroFuelBarShow();
    Show(nitroAds, false);
    Show(nitroLock, false);
}

void GameplayNitroPanel::NitroSwitchHandleEvent() {
    const int level = GameManager::Level();
    Vehicle* car = PlayerVehicle();
    // The store does not fall while nitro burns, but each close writes back what is left, so with
    // nitro off this test sees the true content.
    const bool canOpen = !switchMode && GameManager::NitroPercentage() > 0.0f && car &&
                         car->currentGear >= 1 && LevelManager::gameState == GameState::Normal;
    if (canOpen) {
        car->isNitroOnline = true;
        if (Player::instance) Player::instance->FireHoleFunc();
        if (CameraController::instance) CameraController::instance->SetMotionBlur(true);
        switchMode = true;
        SetSwitchSprite(true);
        Orvex::Event("user_nitroOpen", level);
        return;
    }
    // A press that may not open, for instance below gear 1, lands here too, not just one that
    // switches nitro off.
    NitroCloserHandleEvent();
    switchMode = false;
    SetSwitchSprite(false);
    Orvex::Event("user_nitroClose", level);
}

void GameplayNitroPanel::NitroBurnt(float seconds) {
    // Usage adds up over every burn of the race: with 2 s at the start and 1.5 s burnt, a further
    // 0.5 s leaves 0 and closes nitro.
    nitroUsageTime += seconds;
    NitroFuelBarShow();
    if (nitroTotalTempValue - nitroUsageTime <= 0.0f) NitroCloserHandleEvent();  // empty
}

void GameplayNitroPanel::NitroCloserHandleEvent() {
    switchMode = false;
    SetSwitchSprite(false);
    if (Vehicle* car = PlayerVehicle()) car->isNitroOnline = false;
    // Always worked out from the race-start content, so closing twice does not subtract twice:
    // from 3 s, burns of 1 s and 0.5 s store 2 and then 1.5. A last step that overshoots is
    // clamped to 0.
    GameManager::SetNitroPercentage(
        std::clamp(nitroTotalTempValue - nitroUsageTime, 0.0f, std::max(nitroTotalTime, 0.0f)));
    if (CameraController::instance) CameraController::instance->SetMotionBlur(false);
    if (LevelManager::gameState == GameState::Normal && Player::instance)
        Player::instance->FireHoleCloserFunc();
}

void GameplayNitroPanel::NitroFuelBarShow() {
    if (!nitroFuelBar || CarRemote().newnitroActivation) return;
    const float left = nitroTotalTempValue - nitroUsageTime;
    // Half a tank gives 0.5 × 0.81 = 0.405 and an angle of 90 - 72.9 = 17.1 degrees; full is -55.8
    // and empty 79.2. A capacity of 0 skips the division and rests the needle at its minimum.
    const float f = nitroTotalTime > 0.0f
                        ? std::clamp(left / nitroTotalTime * kGaugeMax, kGaugeMin, kGaugeMax)
                        : kGaugeMin;
    nitroFuelBar->SetLocalEulerAngles({0.0f, 0.0f, 90.0f - 180.0f * f});
}

void GameplayNitroPanel::Update() {
    const RemoteConfigManager& rc = CarRemote();
    if (!switchMode || !rc.newnitroActivation || !newnitrobar) return;
    const float dt = engine::Time::deltaTime();
    if (rc.newShopPanel && NitroTime > 0.0f) {
        // The bar's own fill is the running value here; it does not touch the content or
        // `nitroUsageTime`. With a `NitroTime` of 4, a frame of 0.02 s takes off 0.005.
        newnitrobar->SetFillAmount(newnitrobar->fillAmount() - dt / NitroTime);
        if (NitroText) NitroText->text = Tenths(newnitrobar->fillAmount() * NitroTime);
    } else {
        newnitrobar->SetFillAmount(newnitrobar->fillAmount() - dt / 5.0f);
    }
}

// ---- the other controls -----------------------------------------------------------

void GameplayNitroPanel::NitroLockTab() {
    Orvex::Event("locked_nos_icon_tapped", GameManager::Level());
}

void GameplayNitroPanel::Activator(bool status) {
    Show(nitroSwitch, status);
    Show(nitroAds, status);
    Show(nitroLock, status);
}

// ---- helpers ----------------------------------------------------------------------

void GameplayNitroPanel::UseSwitch(engine::GameObject* variant) {
    // Read before the loop, which may switch off the very variant being replaced.
    const bool shown = nitroSwitch && nitroSwitch->activeSelf();
    for (engine::GameObject* v : {classicSwitch, newStyleSwitch, eventNitroSwitch})
        if (v && v != variant) v->SetActive(false);
    nitroSwitch = variant;
    Show(nitroSwitch, shown);
    // The new variant may still carry an older picture, so it is brought in line with the current
    // on/off state.
    SetSwitchSprite(switchMode);
}

void GameplayNitroPanel::SetSwitchSprite(bool on) {
    if (!nitroSwitch) return;
    engine::Image* image = nitroSwitch->GetComponent<engine::Image>();
    if (!image) return;
    // The picture pair follows the remote setting, not the variant in use, so it applies to the
    // event switch as well.
    if (CarRemote().newnitroActivation)
        image->sprite = on ? "Other/NitroOn" : "Other/NitroOff";
    else
        image->sprite = on ? "Other/NitroOn1" : "Other/NitroOff1";
}

void GameplayNitroPanel::SetNewStyleBar(float fill) {
    if (newnitrobar) newnitrobar->SetFillAmount(fill);
    // The seconds are a share of `NitroTime`, not of `nitroTotalTime`: half a bar with 3 s reads
    // "1.5".
    if (NitroText) NitroText->text = Tenths(fill * NitroTime);
}

// Null without a player or while the player has no vehicle, so callers have to check it.
Vehicle* GameplayNitroPanel::PlayerVehicle() {
    return Player::instance ? Player::instance->vehicle : nullptr;
}
