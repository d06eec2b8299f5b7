#pragma once
// The turning platform under a car of the classic shop: it turns its object
// by `speed` x `axis` degrees every frame, not scaled by the frame's time, so
// it turns at the same pace whatever the time scale.
#include "engine/core/component.h"
#include "engine/math/vector3.h"

class ShopPlatformRotater : public engine::Behaviour {
  public:
    engine::Vector3 axis{0.0f, 1.0f, 0.0f};
    float speed = 0.25f;  // degrees per frame along `axis`

  protected:
    void Update() override;
};
