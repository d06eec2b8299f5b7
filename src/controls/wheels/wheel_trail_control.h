#pragma once
// A wheel set's trail: it emits exactly while the car's wheels are on the ground.
#include "engine/core/component.h"

namespace engine {
class TrailRenderer;
}
class Vehicle;

class wheelTrailControl : public engine::Behaviour {
  public:
    engine::TrailRenderer* trail = nullptr;  // on this object unless set

  protected:
    void Start() override;
    void Update() override;

  private:
};
