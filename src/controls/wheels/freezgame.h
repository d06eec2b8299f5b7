#pragma once
// Holds the overlay shown while the level-1 ice freeze stops the game (its
// second child). One per scene (`instance`).
#include "engine/core/component.h"

namespace engine {
class GameObject;
}

class freezgame : public engine::Behaviour {
  public:
    static freezgame* instance;

    engine::GameObject* overlay() const;
    void Show(bool shown);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
