#pragma once
// The ad-free zone on the start screen: a button that opens a popup counting
// the rewarded ads watched against the target. The ad that reaches the
// target switches the no-ads flag on and starts the zone's countdown
// (`TimeDebug`), which switches it off again.
#include "engine/core/component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class NoAdsZone : public engine::Behaviour {
  public:
    static NoAdsZone* Instance;

    // ---- scene wiring ----
    engine::GameObject* AdFreeZone = nullptr;  // the zone button's object
    engine::Button* AdFreeZoneButton = nullptr;
    engine::GameObject* Time = nullptr;  // labels on the button, shown while an ad is ready
    engine::GameObject* Mins = nullptr;
    engine::Text* ButtonMıns = nullptr;  // the zone's minutes on the button
    engine::GameObject* Popups = nullptr;
    engine::GameObject* BG = nullptr;
    engine::GameObject* NoThanks = nullptr;  // the popup's close button
    engine::GameObject* AlLmdoes = nullptr;  // the rest of the start screen
    engine::Text* currenttext = nullptr;     // ads watched
    engine::Text* totaltext = nullptr;       // ads needed
    engine::GameObject* Timer = nullptr;     // the countdown display
    engine::Text* PopupsText = nullptr;      // the popup's title

    // The zone button: opens the popup.
    void TapAdFreeZoneButton();
    // The popup's watch button: a rewarded ad of the zone's placement.
    void WatchRewarded();
    // A zone ad watched to the end.
    void RewardAdTrigger();
    // The popup's close button.
    void CloseAdFreeZone();

    // Rewarded ads watched towards the zone ("AD_"; the try-this-car offer's count too).
    static int GetAdCount();
    static void IncrementAdCount();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void RefreshCount();
    engine::Routine ShowNoThanksAfter(float seconds);
    bool adWasReady_ = false;
};
