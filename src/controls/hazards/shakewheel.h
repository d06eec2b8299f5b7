#pragma once
// A wheel part that an animation event lifts: on the first frame it records
// its height (local to its parent), and Shakewhee() puts it `amount` above that.
#include "engine/core/component.h"
#include "engine/math/vector3.h"

class shakewheel : public engine::Behaviour {
  public:
    float amount = 0.1f;  // m
    engine::Vector3 originPosition;

    void Shakewhee();

    const engine::MethodTable* Methods() const override;

  protected:
    void Start() override;
};
