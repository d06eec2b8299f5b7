/*
 * Guards changes to a sphere's centre and radius: a refused value is logged and the old one kept,
 * an accepted one is stored before the shape is marked dirty.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void SphereCollider::SetCenter(Vector3 centerLocal) {
    if (!centerLocal.IsFinite()) {
        Log::Error("PHYSICS", "SphereCollider on '{}': refused centre ({}, {}, {})", name(),
                   centerLocal.x, centerLocal.y, centerLocal.z);
        return;
    }
    center_ = centerLocal;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float radiusM) {
    // NaN passes the <= 0 test as false, so isfinite must catch it.
    if (!std::isfinite(radiusM) || radiusM <= 0.0f) {
        Log::Error("PHYSICS",
                   "SphereCollider on '{}': refused radius {} (needs a finite value > 0)", name(),
                   radiusM);
        return;
    }
    radius_ = radiusM;
    MarkShapeDirty();
}

}  // namespace engine
