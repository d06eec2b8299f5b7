#pragma once
// The optional catch-up rule of the rivals: while the remote switch is on, the
// first rival swaps between a strong tuning while the player is ahead of it
// and a weak one once it has caught up. One per race, on the player's car.
#include "engine/core/component.h"

class enemyAı : public engine::Behaviour {
  public:
    bool nearactive = false;  // copy of the remote enemyNearActive

  protected:
    void Start() override;
    void Update() override;
};
