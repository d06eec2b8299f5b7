/*
 * Stores a box's centre and edge lengths and marks the shape dirty after a change, while a vector
 * with a NaN or infinite component is logged and the old value stays.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void BoxCollider::SetCenter(Vector3 centerLocal) {
    if (!centerLocal.IsFinite()) {
        Log::Error("PHYSICS", "BoxCollider on '{}': refused centre ({}, {}, {})", name(),
                   centerLocal.x, centerLocal.y, centerLocal.z);
        return;
    }
    center_ = centerLocal;
    MarkShapeDirty();
}

void BoxCollider::SetSize(Vector3 sizeLocal) {
    if (!sizeLocal.IsFinite()) {
        Log::Error("PHYSICS", "BoxCollider on '{}': refused size ({}, {}, {})", name(), sizeLocal.x,
                   sizeLocal.y, sizeLocal.z);
        return;
    }
    // A size of (-2, 1, 1) is stored as (2, 1, 1).
    size_ = {std::fabs(sizeLocal.x), std::fabs(sizeLocal.y), std::fabs(sizeLocal.z)};
    MarkShapeDirty();
}

}  // namespace engine
