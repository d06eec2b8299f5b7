/*
 * Reaches the other object through `collider`; a Collision without one gives null for both.
 */
#include "engine/physics/collision.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace engine {

GameObject* Collision::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    return collider ? collider->transform() : nullptr;
}

}  // namespace engine
