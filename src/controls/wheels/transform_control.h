#pragma once
// Shows the player car's wheel set of the selected slot and hides the other
// two, every frame: a tap changes the wheels in the next frame, while the
// knob is still travelling. The shown set's wheels also become the ones the
// drive model turns with the physics wheels.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class shiftWheelSlot;

class transformControl : public engine::Behaviour {
  public:
    static transformControl* instance;

    // The three slots (scene data).
    shiftWheelSlot* Asphalt = nullptr;
    shiftWheelSlot* Ice = nullptr;
    shiftWheelSlot* Water = nullptr;
    // The player car's normal, ice and water wheel sets, found on the first frame.
    engine::Ref<engine::GameObject> normal;
    engine::Ref<engine::GameObject> buz;
    engine::Ref<engine::GameObject> water;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void FindWheelSets();
    void Show(engine::GameObject* set);
};
