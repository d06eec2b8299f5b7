#pragma once
// The balance hint of the first balance level: shown once the car has entered
// the tumble trigger, until the player holds the gas.
#include "engine/core/component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PedalInputPanel;

class balanceAktive : public engine::Behaviour {
  public:
    engine::GameObject* balance = nullptr;  // the hint
    engine::GameObject* Image = nullptr;    // its dimmed background
    PedalInputPanel* padalinput = nullptr;
    engine::Transform* playertransform = nullptr;  // carried: the player's car

  protected:
    void Update() override;
};
