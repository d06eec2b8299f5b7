// Ray queries. Bullet's broadphase finds the candidates; boxes and spheres
// are then hit exactly here, because Bullet's general convex ray test loses
// precision on long boxes (a road piece hundreds of metres long misses rays
// near its surface). Hulls and meshes still go through Bullet's test.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {

// Stands in for an infinite maxDistance, since infinity times a zero direction component would
// make the end point NaN.
constexpr float kInfiniteRayMetres = 10000.0f;

// Entry of the segment from + t·(to - from), t in [0, 1], into a box centred
// on the origin. A segment that starts inside does not hit.
bool RayBox(const btVector3& from, const btVector3& to, const btVector3& half, float& t,
            btVector3& normal) {
    btVector3 d = to - from;
    // enter and leave bound the part of the segment that is inside the slabs seen so far. From x =
    // -3 to x = 1 with half 1, the x slab gives t from 0.5 to 1, so the hit is at 0.5 on the -x
    // face.
    float enter = 0.0f, leave = 1.0f;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this slab would divide by about zero. It misses if it lies outside
        // the slab; otherwise the slab sets no limit.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(from[i]) > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - from[i]) / d[i], t2 = (half[i] - from[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // axis remembers the face entered last, which is the one really hit. The strict comparison
        // leaves it at -1 for a start exactly on the entry face too.
        if (t1 > enter) enter = t1, axis = i;
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    if (axis < 0) return false;  // started inside
    t = enter;
    normal = btVector3(0, 0, 0);
    normal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

bool RaySphere(const btVector3& from, const btVector3& to, float radius, float& t,
               btVector3& normal) {
    btVector3 d = to - from;
    // Coefficients of a·t² + b·t + c = 0 for the points at distance radius from the origin; c is
    // positive when the start is outside.
    float a = d.dot(d), b = 2.0f * from.dot(d), c = from.dot(from) - radius * radius;
    if (c <= 0.0f || a <= 0.0f) return false;  // started inside
    float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return false;
    // The smaller root is the entry. From z = -5 to z = 5 with radius 1: a = 100, b = -100, c =
    // 24, so t = (100 - 20) / 200 = 0.4, which is z = -1.
    t = (-b - std::sqrt(disc)) / (2.0f * a);
    if (t < 0.0f || t > 1.0f) return false;
    normal = (from + d * t).normalized();
    return true;
}

// Does its own hit tests inside needsCollision and keeps the nearest result in the mutable fields.
// Bullet's own closest fraction stays untouched, so read best, bestFraction and bestNormal after
// the cast.
struct RayQuery final : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    const PhysicsWorld::Impl* impl = nullptr;
    int layerMask = ~0;
    bool hitTriggers = false;
    // Skips the body's parts and also the triggers attached to it, as both carry the body in their
    // ObjectRef.
    const BodyHandle* exclude = nullptr;
    // A negative value turns the layer pair test off.
    int selfLayer = -1;
    // Best hit so far; Bullet calls needsCollision on a const callback.
    mutable float bestFraction = 1.0f;
    mutable btVector3 bestNormal{0, 1, 0};
    mutable ColliderHandle* best = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* ref = static_cast<const ObjectRef*>(obj->getUserPointer());
        if (!ref || (exclude && ref->body == exclude) || (ref->trigger && !hitTriggers))
            return false;
        const btCollisionShape* shape = obj->getCollisionShape();
        if (shape->isCompound()) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            // Child i of the compound belongs to parts[i]. The empty placeholder child has a null
            // entry, which Wanted rejects.
            const auto& parts = ref->body->parts;
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                ColliderHandle* h = i < static_cast<int>(parts.size()) ? parts[i] : nullptr;
                Test(obj, compound->getChildShape(i),
                     obj->getWorldTransform() * compound->getChildTransform(i), h);
            }
        } else {
            Test(obj, shape, obj->getWorldTransform(), ref->single);
        }
        return false;  // the narrow phase is done here
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override {
        return m_closestHitFraction;
    }

    bool Wanted(const ColliderHandle* h) const {
        if (!h) return false;
        // The mask keeps the shift in the range 0 to 31; layer 35 would test bit 3.
        int layer = h->collider->gameObject()->layer & 31;
        if (((static_cast<uint32_t>(layerMask) >> layer) & 1u) == 0) return false;
        return selfLayer < 0 || impl->LayersCollide(selfLayer, layer);
    }

    void Test(const btCollisionObject* obj, const btCollisionShape* shape, const btTransform& xf,
              ColliderHandle* h) const {
        if (!Wanted(h)) return;
        float t = 1.0f;
        btVector3 n;
        // Of two hits at the same fraction the first one tested stays. As bestFraction starts at
        // 1, a hit exactly at the end of the ray does not count.
        if (!HitShape(obj, shape, xf, t, n) || t >= bestFraction) return;
        bestFraction = t;
        bestNormal = n;
        best = h;
    }

    bool HitShape(const btCollisionObject* obj, const btCollisionShape* shape,
                  const btTransform& xf, float& t, btVector3& n) const {
        // The segment is moved into the shape's frame, where box and sphere sit at the origin. The
        // transform is rigid, so t means the same in both frames.
        btTransform inv = xf.inverse();
        btVector3 a = inv * from, b = inv * to;
        btVector3 local;
        bool hit = false;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                hit =
                    RayBox(a, b, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(),
                           t, local);
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                hit = RaySphere(a, b, static_cast<const btSphereShape*>(shape)->getRadius(), t,
                                local);
                break;
            case EMPTY_SHAPE_PROXYTYPE:
                return false;
            default: {
                // A separate callback collects this one shape's hit in world space, so n needs no
                // rotation afterwards.
                btCollisionWorld::ClosestRayResultCallback one(from, to);
                btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                                btTransform(btQuaternion::getIdentity(), to),
                                                const_cast<btCollisionObject*>(obj), shape, xf,
                                                one);
                if (!one.hasHit()) return false;
                t = one.m_closestHitFraction;
                n = one.m_hitNormalWorld.normalized();
                return true;
            }
        }
        if (hit) n = xf.getBasis() * local;
        return hit;
    }
};

}  // namespace

bool PhysicsWorld::Impl::CastRay(Vector3 origin, Vector3 direction, float maxDistance,
                                 int layerMask, bool hitTriggers, const BodyHandle* exclude,
                                 int selfLayer, RaycastHit& hit) {
    Vector3 d = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused as well. On any false
    // return, hit keeps its old contents.
    if (d.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    float length = std::isinf(maxDistance) ? kInfiniteRayMetres : maxDistance;
    // Moved bodies only set the flag; the first ray afterwards pays for the refresh, and later
    // rays reuse it until something moves again.
    if (aabbsDirty) {
        world->updateAabbs();
        aabbsDirty = false;
    }
    RayQuery q;
    q.from = ToBt(origin);
    q.to = ToBt(origin + d * length);
    q.impl = this;
    q.layerMask = layerMask;
    q.hitTriggers = hitTriggers;
    q.exclude = exclude;
    q.selfLayer = selfLayer;
    world->rayTest(q.from, q.to, q);
    if (!q.best) return false;
    hit.point = FromBt(q.from.lerp(q.to, q.bestFraction));
    hit.normal = FromBt(q.bestNormal);
    // d has unit length, so the fraction scales straight to metres: 0.25 of a 40 m ray is 10 m.
    hit.distance = q.bestFraction * length;
    hit.collider = q.best->collider;
    return true;
}

}  // namespace engine
