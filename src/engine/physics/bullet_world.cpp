// The Bullet world behind PhysicsWorld: construction, the pair filter, the
// solver's depenetration cap, and the small handle helpers.
#include "engine/physics/bullet_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

uint64_t ChainStamp(const Transform* t, const Transform* stop) {
    // FNV-1a over (transform, version) pairs: any change or reparenting below `stop` changes it.
    uint64_t h = 1469598103934665603ull;
    for (; t && t != stop; t = t->parent()) {
        h = (h ^ t->version()) * 1099511628211ull;
        h = (h ^ reinterpret_cast<uintptr_t>(t)) * 1099511628211ull;
    }
    return h;
}

bool ColliderHandle::IsPart() const {
    return valid && !wheel && owner && !collider->isTrigger();
}
bool ColliderHandle::IsSingle() const {
    return valid && !wheel && (!owner || collider->isTrigger());
}

Pose BodyHandle::ObjectPose() const {
    return {rb->position(), rb->rotation()};
}

// ---- pair filter -------------------------------------------------------------------

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
    auto* ra = static_cast<const ObjectRef*>(oa->getUserPointer());
    auto* rb = static_cast<const ObjectRef*>(ob->getUserPointer());
    return ra && rb && impl->ShouldPair(*ra, *rb);
}

bool PhysicsWorld::Impl::ShouldPair(const ObjectRef& a, const ObjectRef& b) const {
    if (!a.body && !b.body) return false;
    if (a.body == b.body) return false;
    if (!LayersCollide(a.layer, b.layer)) return false;
    if (a.trigger || b.trigger) return true;
    return a.dynamic || b.dynamic;
}

// ---- solver --------------------------------------------------------------------------

btScalar DepenetrationLimitedSolver::solveGroupCacheFriendlyFinish(
    btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) {
    for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) {
        btSolverBody& sb = m_tmpSolverBodyPool[i];
        if (!sb.m_originalBody) continue;
        auto* ref = static_cast<const ObjectRef*>(sb.m_originalBody->getUserPointer());
        if (!ref || !ref->body) continue;
        float cap = ref->body->rb->maxDepenetrationVelocity();
        float speed = sb.m_pushVelocity.length();
        if (speed > cap) sb.m_pushVelocity *= cap / speed;
    }
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies,
                                                                              info);
}

bool SimulationWorld::IsPredictive(const btPersistentManifold* m) const {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
        if (m_predictiveManifolds[i] == m) return true;
    return false;
}

// ---- construction ------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    // Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms, written
    // through at start (4 MB); a race of four cars on its road uses a few dozen. Past the pool,
    // Bullet allocates each one on its own, with the same results.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<DepenetrationLimitedSolver>();
    world = std::make_unique<SimulationWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                              configuration.get());
    filter.impl = this;
    world->getPairCache()->setOverlapFilterCallback(&filter);
    world->setGravity(ToBt(gravity));
    // Statics keep their boxes; we refresh the ones that move ourselves.
    world->setForceUpdateAllAabbs(false);
    std::fill(std::begin(collideMask), std::end(collideMask), ~0u);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies) RemoveFromWorld(*b);
    for (auto& c : colliders) RemoveFromWorld(*c);
    for (auto& b : bodies) b->rb->handle_ = nullptr;
    for (auto& c : colliders) c->collider->handle_ = nullptr;
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyHandle& b) {
    if (!b.inWorld) return;
    world->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsWorld::Impl::RemoveFromWorld(ColliderHandle& h) {
    if (!h.inWorld) return;
    world->removeCollisionObject(h.object.get());
    h.inWorld = false;
}

}  // namespace engine
