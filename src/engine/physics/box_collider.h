#pragma once
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"

namespace engine {

// An oriented box in the object's local space, scaled by its world scale.
class BoxCollider final : public Collider {
  public:
    Vector3 center() const { return center_; }
    Vector3 size() const { return size_; }
    void SetCenter(Vector3 centerLocal);  // m, object space
    void SetSize(
        Vector3 sizeLocal);  // m, full edge lengths; negative components are taken as positive

  private:
    Vector3 center_{};
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
