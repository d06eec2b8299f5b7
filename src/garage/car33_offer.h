#pragma once
// The special car's offer: while the special event is on, a start-screen
// button opens a popup that gives car 33 for a rewarded ad. One per scene (`instance`).
#include "engine/core/component.h"

namespace engine {
class Button;
class GameObject;
class ParticleSystem;
class Text;
}  // namespace engine

class SpecialNewCar : public engine::Behaviour {
  public:
    static SpecialNewCar* instance;
    static constexpr int kSpecialCar = 33;

    // ---- scene wiring ----
    engine::Button* SpecialButton = nullptr;
    engine::Button* Claim = nullptr;
    engine::Button* NoThanks = nullptr;
    engine::Button* AfterSpecial = nullptr;  // shown once the car is the player's
    engine::Text* SpecialText = nullptr;
    engine::GameObject* Wrapper = nullptr;        // the popup
    engine::GameObject* ItemOnShop = nullptr;     // car 33's tile, garage shop layout
    engine::GameObject* ItemOnOldShop = nullptr;  // car 33's tile, classic shop layout
    engine::ParticleSystem* confetti = nullptr;   // beside the popup

    // ---- operations ----
    void SpecialCarActivator();
    void NewCarClaimHandleEvent();
    // Reward of GET_SPECIAL_CAR.
    void NewCarTrigger();
    void Nothanks();
    // Whether the claim can be used now (a rewarded ad is ready).
    bool NewCarClaimControl() const;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine ShowNoThanksAfter(float seconds);
    void ShowShopTiles();
};
