#pragma once
// The optional catch-up rule of the rivals: while the remote switch is on, the
// first rival swaps between a strong tuning while the player is ahead of it
// and a weak one once it has caught up. One per race, on the player's car.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class enemyAı : public engine::Behaviour {
  public:
    bool nearactive = false;  // copy of the remote enemyNearActive

  protected:
    void Start() override;
    void Update() override;

  private:
    int level_ = 1;                          // read once per race
    engine::Ref<engine::GameObject> enemy_;  // the first rival, found once
};
