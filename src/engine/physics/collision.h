#pragma once
// What a contact callback receives: the other side of the contact, seen from
// the component's own object.
#include <vector>

#include "engine/math/vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;            // m, world, midway between the two surfaces
    Vector3 normal;           // unit, world, from the other collider towards this one
    float separation = 0.0f;  // m, negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

class Collision {
  public:
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, null when static
    std::vector<ContactPoint> contacts;
    // m/s, this side's velocity minus the other's before the step that made the contact.
    Vector3 relativeVelocity;
    Vector3 impulse;  // N·s, total impulse the other side applied to this one

    GameObject* gameObject() const;  // the other collider's object
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
