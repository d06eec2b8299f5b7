#pragma once
// Try this car: on one level the player may drive a random unique car for one
// or more rewarded ads; a level later a second popup offers that car for good
// for one more ad. `TryThisCar` in the profile steps 0 (not offered), 1 (trial
// offered or running), 2 (kept); a decline steps it back. One per scene (`instance`).
#include <functional>

#include "engine/core/component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class TryThisCar : public engine::Behaviour {
  public:
    static TryThisCar* instance;
    // The car on trial; kept across scene loads.
    static int carint;
    static constexpr const char* kSelectedCarKey = "selectedcar";
    // Rewarded ads counted towards the trial; the ad-free zone counts and
    // clears the same key, so it is never reset here.
    static constexpr const char* kAdCountKey = "AD_";

    // ---- scene wiring ----
    engine::GameObject* Wrapper = nullptr;  // the popup
    engine::Image* Icon = nullptr;
    engine::GameObject* Nothank = nullptr;
    engine::Text* currenttext = nullptr;  // ads watched
    engine::Text* totaltext = nullptr;    // ads needed
    engine::GameObject* ClaimRwType = nullptr;
    engine::GameObject* oneAdButton = nullptr;       // one of ClaimRwType's two alternatives
    engine::GameObject* severalAdsButton = nullptr;  // the other, with the counter
    engine::GameObject* TakeCar = nullptr;           // keep this car
    engine::GameObject* Text1 = nullptr;             // the try offer's text
    engine::GameObject* Text2 = nullptr;             // the keep offer's text

    int currentcar = 0;  // the car selected before the trial; 0 in the keep offer's scene

    // ---- operations ----
    void WatchRWOpenCar();
    // Reward of TRY_THİS_CAR.
    void OpenCar();
    void WatchRWSetCar();
    // Reward of SET_THİS_CAR.
    void SetCar();
    // Decline: back to the car selected before, and one step back.
    void CloseWrapper();
    // The counter of the several-ads button.
    void UpdateButton();
    // Whether the ad buttons can be used now (a rewarded ad is ready).
    bool NewCarClaimControl() const;
    static int GetAdCount();
    static void IncrementAdCount();

    // A car drawn from 27..31 not owned, 0 when all are; `draw(n)` in 0..n-1.
    static int DrawTrialCar(const std::function<bool(int)>& owned,
                            const std::function<int(int)>& draw);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowPopup(bool keepOffer, int car);
    engine::Routine ShowNothankAfter(float seconds);
    static void Respawn();
};
