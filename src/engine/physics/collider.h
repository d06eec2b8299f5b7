#pragma once
// Shapes that take part in collisions, triggers and ray casts.
//
// A collider on the object of a Rigidbody, or on any descendant of it, is a
// part of that body and moves with it; a collider with no Rigidbody above it
// is static. Solid parts of one body form one compound shape. A trigger
// collider reports overlaps (OnTriggerEnter/Stay/Exit) and pushes nothing.
//
// A collider that leaves the world (disabled, its object deactivated or
// destroyed) ends its contacts silently: no Exit callback is sent for them, on
// either side. If it comes back while still overlapping, Enter is sent again.
#include "engine/core/component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderHandle;

class Collider : public Behaviour {
  public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // The Rigidbody this collider moves with (nearest one on this object or
    // above it whose object is active), or null for a static collider.
    Rigidbody* attachedRigidbody() const;

  protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    // A size, centre or mesh changed: the shape is rebuilt before the next step.
    void MarkShapeDirty();

  private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    ColliderHandle* handle_ = nullptr;  // owned by the PhysicsWorld while registered
};

}  // namespace engine
