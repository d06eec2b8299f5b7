#pragma once
// The player's nitro: the on/off switch of the race screen (a classic variant
// with a needle gauge and a new-style variant with a fill bar and the seconds
// left), the tank's refill panel on the start screen (a countdown that fills
// the tank over real time spent in the menu, or at once for a rewarded ad),
// and the locked-nitro icon of the early levels. The tank's content is the
// selected car's stored `GameManager::NitroPercentage` (seconds of burn).
//
// The race reaches it as its NitroGauge only: the race start, each physics
// step of burning, the finish closing it and hiding it, and the car's tank
// size. One per scene (`instance`).
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "race/screens/nitro_gauge.h"
#include "race/screens/race_panel.h"

namespace content {
class LevelAssetCreate;
}
namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
class Vehicle;

class GameplayNitroPanel : public engine::Behaviour, public RacePanel, public NitroGauge {
  public:
    static GameplayNitroPanel* instance;

    // ---- scene wiring (set by the scene builder before the object wakes) ----
    engine::GameObject* nitroSwitch = nullptr;     // the variant in use (chosen at set-up)
    engine::GameObject* classicSwitch = nullptr;   // needle gauge, sprites "Other/NitroOn1"/"Off1"
    engine::GameObject* newStyleSwitch = nullptr;  // fill bar, sprites "Other/NitroOn"/"Off"
    engine::GameObject* eventNitroSwitch = nullptr;  // the timed event's variant; null: classic
    engine::GameObject* nitroAds = nullptr;          // the refill panel of the menu
    engine::Text* nitroAdsText = nullptr;            // its countdown, "mm:ss" or "FULL!"
    engine::GameObject* nitroAdsButton = nullptr;    // its watch-ad button
    engine::GameObject* nitroAdsBadge = nullptr;     // the ad mark hidden with the button
    engine::GameObject* nitroLock = nullptr;         // the locked-nitro icon of early levels
    engine::Transform* nitroFuelBar = nullptr;       // the classic gauge's needle
    engine::Image* newnitrobar = nullptr;            // the new-style switch's fill bar
    engine::Text* NitroText = nullptr;               // the new-style switch's seconds, "0.#"
    engine::Image* nitroMainProgressBar = nullptr;   // the refill panel's progress bar
    std::shared_ptr<content::LevelAssetCreate> levelObject;  // carried, unused

    // ---- state ----
    bool switchMode = false;  // nitro is on
    // Tank capacity (s) with the remote `newShopPanel` on: the car's nitro time
    // and its upgrades, set through the drive model's SetNitroTime.
    float NitroTime = 3.0f;
    float nitroTotalTime = 0.0f;       // the capacity in use (s)
    float nitroTotalTempValue = 0.0f;  // the content at the race start (s)
    float nitroUsageTime = 0.0f;       // s burnt in this scene's race (physics time)
    int minuteToSecond = 0;            // refill time, s: remote `nitroFillMinute` × 60
    int secondTotal = 0;               // elapsed seconds of the refill countdown
    int secondLeft = 0;                // remaining seconds of the refill countdown

    // ---- bound to buttons ----
    // On when off, with fuel, in a forward gear and racing; otherwise off.
    void NitroSwitchHandleEvent();
    // The refill panel's watch-ad button: asks for the NITRO ad unless the tank is full.
    void NitroFillerHandleEvent();
    // The locked-nitro icon: reports the tap.
    void NitroLockTab();

    // ---- called by the ad facade, the race and the car ----
    // The NITRO ad was watched: the tank is full at once.
    void NitroFillerRewardTrigger();
    // Nitro off; the tank keeps the race-start content minus everything burnt.
    void NitroCloserHandleEvent();
    // Points the classic gauge's needle at the content left.
    void NitroFuelBarShow();
    // Stops the refill countdown.
    void CancelProgressShowInvoke();
    // (Re)computes the capacity and the countdown; the first frame and every tank size change.
    void StartProporties();
    // Shows or hides the switch, the refill panel and the lock icon.
    void Activator(bool status);
    void Activater(bool status) override { Activator(status); }
    // What the race asks of the gauge.
    void CloseNitro() override;
    void NitroStartProperties(float nitroSeconds) override;
    // The race started on a nitro level: no countdown, the switch shows.
    void NitroRaceStart() override;
    // One step of the refill countdown (every second while the menu shows).
    void NitroFillerProgressShow();

    // The capacity the remote table gives: NitroTime with `newShopPanel`, else `nitroTotalValue`.
    float Capacity() const;
    // Elapsed countdown seconds for `content` of a tank of `capacity`: whole
    // content-seconds of refill over the capacity's whole seconds.
    static int ElapsedSeconds(float content, int refillSeconds, float capacity);

    const engine::MethodTable* Methods() const override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

  private:
    // One physics step burnt `seconds` of nitro.
    void NitroBurnt(float seconds) override;
    // The switch in use, keeping the shown state of the one it replaces.
    void UseSwitch(engine::GameObject* variant);
    void SetSwitchSprite(bool on);
    void SetNewStyleBar(float fill);
    static Vehicle* PlayerVehicle();
};
