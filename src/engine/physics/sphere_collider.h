#pragma once
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"

namespace engine {

// A sphere in the object's local space; its radius scales with the largest
// component of the object's world scale.
class SphereCollider final : public Collider {
  public:
    Vector3 center() const { return center_; }
    float radius() const { return radius_; }
    void SetCenter(Vector3 centerLocal);  // m, object space
    void SetRadius(float radiusM);        // m, > 0

  private:
    Vector3 center_{};
    float radius_ = 0.5f;
};

}  // namespace engine
