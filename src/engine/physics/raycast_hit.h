#pragma once
#include "engine/math/vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;          // m, world
    Vector3 normal;         // unit, world, surface normal at the hit
    float distance = 0.0f;  // m, from the ray's origin
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;  // null for a static collider
    Transform* transform() const;  // the collider's transform
};

}  // namespace engine
