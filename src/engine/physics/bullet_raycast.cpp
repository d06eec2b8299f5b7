// Ray queries against the Bullet world, filtered by layer, trigger flag and body.
#include "engine/core/game_object.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {

constexpr float kInfiniteRayMetres = 10000.0f;

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* ref = static_cast<const ObjectRef*>(obj->getUserPointer());
        if (!ref) return false;
        if (exclude && ref->body == exclude) return false;
        return hitTriggers || !ref->trigger;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* ref = static_cast<const ObjectRef*>(r.m_collisionObject->getUserPointer());
        // Compound children report their index with part -1.
        int child = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1 ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderHandle* h = ref ? impl->ColliderAt(*ref, child) : nullptr;
        if (!h) return m_closestHitFraction;
        int layer = h->collider->gameObject()->layer & 31;
        if (((static_cast<uint32_t>(layerMask) >> layer) & 1u) == 0) return m_closestHitFraction;
        if (selfLayer >= 0 && !impl->LayersCollide(selfLayer, layer)) return m_closestHitFraction;
        hitCollider = h;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    const PhysicsWorld::Impl* impl = nullptr;
    int layerMask = ~0;
    bool hitTriggers = false;
    const BodyHandle* exclude = nullptr;
    int selfLayer = -1;
    ColliderHandle* hitCollider = nullptr;
};

}  // namespace

bool PhysicsWorld::Impl::CastRay(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                 bool hitTriggers, const BodyHandle* exclude, int selfLayer, RaycastHit& hit) {
    Vector3 d = direction.normalized();
    if (d.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    float length = std::isinf(maxDistance) ? kInfiniteRayMetres : maxDistance;
    if (aabbsDirty) {
        world->updateAabbs();
        aabbsDirty = false;
    }
    btVector3 from = ToBt(origin), to = ToBt(origin + d * length);
    RayCallback cb(from, to);
    cb.impl = this;
    cb.layerMask = layerMask;
    cb.hitTriggers = hitTriggers;
    cb.exclude = exclude;
    cb.selfLayer = selfLayer;
    world->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hitCollider) return false;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).normalized();
    hit.distance = cb.m_closestHitFraction * length;
    hit.collider = cb.hitCollider->collider;
    return true;
}

}  // namespace engine
