#pragma once
// A falling pickup (chest key or coin): when it touches the road it freezes
// on the road's surface there and its box becomes a trigger, so the car
// drives through it and picks it up (the car's tags "ches" and "Money").
#include "engine/core/component.h"

namespace engine {
class BoxCollider;
class Rigidbody;
}  // namespace engine

class keyCollisonControl : public engine::Behaviour {
  public:
    engine::Rigidbody* rb = nullptr;            // its object's own when unset
    engine::BoxCollider* bxcollider = nullptr;  // its object's own when unset

    void OnCollisionEnter(const engine::Collision& collision) override;

  protected:
    void Awake() override;
};
