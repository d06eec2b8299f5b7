#pragma once
// A part of the player car that an animation event drops: on the first frame
// it records its height (local to its parent), and Shake() puts it 1 below
// that. On other cars it records nothing and Shake() does nothing.
#include "engine/core/component.h"
#include "engine/math/vector3.h"

class shake : public engine::Behaviour {
  public:
    float speed = 0.5f;
    float amount = 2.0f;
    engine::Vector3 originPosition;

    void Shake();

    const engine::MethodTable* Methods() const override;

  protected:
    void Start() override;

  private:
    bool recorded_ = false;
};
