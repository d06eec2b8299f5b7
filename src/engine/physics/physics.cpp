/*
 * Forwards the static calls to the PhysicsWorld of the current World and keeps no state of its
 * own.
 */
#include "engine/physics/physics.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
// Creates the PhysicsWorld when there is none yet, so gravity and layer pairs can be set before a
// collider or body has joined.
PhysicsWorld& Current() {
    return World::instance().GetOrCreateSystem<PhysicsWorld>();
}
}  // namespace

Vector3 Physics::gravity() {
    return Current().gravity();
}
void Physics::SetGravity(Vector3 g) {
    Current().SetGravity(g);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, bool hitTriggers) {
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      bool hitTriggers) {
    // PhysicsWorld::Raycast needs a hit to write to; this overload drops it.
    RaycastHit ignored;
    return Current().Raycast(origin, direction, ignored, maxDistance, layerMask, hitTriggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    Current().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return Current().GetIgnoreLayerCollision(a, b);
}

}  // namespace engine
