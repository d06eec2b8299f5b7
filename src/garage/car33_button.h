#pragma once
// The special event's button group on the start screen: shown while the
// event is switched on remotely (and the environment screen is off), its
// button usable, and its label shown, only while a rewarded ad is ready. One per scene
// (`instance`).
#include "engine/core/component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class SpecialCar : public engine::Behaviour {
  public:
    static SpecialCar* instance;

    // ---- scene wiring ----
    engine::GameObject* Shop = nullptr;
    engine::GameObject* ItemOnShop = nullptr;     // car 33's tile, garage shop layout
    engine::GameObject* ItemOnOldShop = nullptr;  // car 33's tile, classic shop layout
    engine::GameObject* group = nullptr;          // the button group
    engine::GameObject* secondElement = nullptr;  // its second element
    engine::Button* SpecialButton = nullptr;
    engine::Text* SpecialText = nullptr;

    // Opens the car shop on car 33's tile, in whichever layout the shop uses.
    static void OpenShop();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool watching_ = false;  // the group is shown and follows the ad's readiness
};
