/*
 * Looks up body and Transform through the hit collider at the time of the call; without a collider
 * both are null.
 */
#include "engine/physics/raycast_hit.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

}  // namespace engine
