#pragma once
// The selector's hint: shown with its background on level 1 (and in the
// timed-event scene) when the wheel transformation is on, hidden on other
// levels, and hidden for good once the player's car is in gear.
#include "engine/core/component.h"

namespace engine {
class GameObject;
}

class wheeltransformtutorial : public engine::Behaviour {
  public:
    engine::GameObject* hint = nullptr;
    engine::GameObject* hint2 = nullptr;  // the second hint
    engine::GameObject* background = nullptr;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Show(engine::GameObject* go, bool shown);
};
