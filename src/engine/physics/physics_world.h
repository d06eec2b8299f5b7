#pragma once
// The simulation of one World: created with World::GetOrCreateSystem<PhysicsWorld>()
// (colliders and bodies do it when they first join) and destroyed with it.
//
// Each physics step, after the components' FixedUpdate:
//   1. bodies and colliders whose Transform game code changed are moved
//      there (a teleport); a non-finite pose is refused and undone;
//   2. queued forces act, the wheels cast their rays and push their bodies;
//   3. the simulation advances one fixed step;
//   4. every body writes its Transform;
//   5. trigger and contact callbacks are delivered, in a stable order.
//
// Callbacks are per pair of colliders. Each side's callback goes to every
// component of its collider's object and, when the collider sits below its
// body's object, of the body's object too; disabled behaviours hear them as
// well (so a callback can switch one on). A pair needs a body on at least one
// side; two solid colliders need a dynamic one. Enter comes on the step the
// shapes first touch, Stay on every step after, Exit on the first step they
// no longer do. Bodies never sleep.
#include <cstdint>
#include <memory>

#include "engine/core/world.h"
#include "engine/math/vector3.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld final : public System {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnPhysicsStep(float fixedDeltaSeconds) override;
    void OnUpdate() override;  // interpolated bodies show their blended pose

    Vector3 gravity() const;
    void SetGravity(Vector3 metresPerSecondSquared);
    // See Physics::Raycast.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                 int layerMask, bool hitTriggers);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    struct Stats {
        int bodies = 0;         // registered rigid bodies
        int colliders = 0;      // registered colliders, wheels included
        int touchingPairs = 0;  // collider pairs in contact or overlap after the last step
        uint64_t steps = 0;
        double lastStepMicros = 0.0;    // wall time of the whole last step
        double lastBulletMicros = 0.0;  // of that, inside the simulation library's own step
    };
    const Stats& stats() const { return stats_; }

    // ---- used by the physics components ----
    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);
    void ColliderChanged(Collider* collider);
    void BodyChanged(
        Rigidbody* body);  // mode, mass, centre of mass, constraints: rebuilt at the next sync

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
    Stats stats_;
};

}  // namespace engine
