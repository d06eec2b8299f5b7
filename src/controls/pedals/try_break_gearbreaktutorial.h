#pragma once
// The brake-button hint of the first level (and the timed event): shown at
// the start when the brake button is on, gone once the car is in gear.
#include "engine/core/component.h"

namespace engine {
class GameObject;
}

class gearbreaktutorial : public engine::Behaviour {
  public:
    engine::GameObject* gasbreaktutorial = nullptr;  // the hint
    engine::GameObject* Image = nullptr;             // its dimmed background
    engine::GameObject* tutorial2 = nullptr;         // the second hint

  protected:
    void Awake() override;
    void Update() override;
};
