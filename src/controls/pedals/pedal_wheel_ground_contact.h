#pragma once
// Whether the player's car touches the ground, shared by everything that asks
// (the balance pitch of the pedals, the wheel trails). Each wheel of the
// player's car carries one of these; every physics step each writes its own
// wheel's grounded state into the one flag, so the flag holds the state of the
// wheel that wrote last in that step.
#include "engine/core/component.h"

namespace engine {
class WheelCollider;
}

class WheelGroundContact : public engine::Behaviour {
  public:
    // The last wheel written touched the ground. True until a wheel reports, so a
    // car that has not yet had a physics step counts as standing on the road.
    static bool onGround;

    engine::WheelCollider* wheel = nullptr;  // the wheel on this object when not set

  protected:
    void Awake() override;
    void FixedUpdate() override;
};
