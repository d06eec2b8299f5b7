/*
 * Runs the fixed physics step and keeps the register of bodies and colliders behind it. Components
 * join and leave through Register and Unregister, which own the handles and mostly just set dirty
 * flags; SyncScene acts on those at the start of a step or before a ray cast. A step then goes
 * from forces through wheels and Bullet to Transforms, contacts and callbacks. Between steps
 * OnUpdate blends the poses for display.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <chrono>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;
double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Must pass before a layer is used as an index into `collideMask` or as a shift count, where 32 or
// more would be undefined for a 32-bit value.
bool LayerInRange(int layer) {
    if (layer >= 0 && layer < 32) return true;
    Log::Error("PHYSICS", "layer {} is outside 0..31", layer);
    return false;
}
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// ---- the step ----------------------------------------------------------------------

void PhysicsWorld::OnPhysicsStep(float dt) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(dt > 0.0f)) return;
    Clock::time_point start = Clock::now();
    Impl& w = *impl_;
    w.lastDt = dt;
    ++w.stepIndex;
    w.SyncScene();
    for (auto& b : w.bodies) {
        if (!b->inWorld) continue;
        // Saved before the queued forces act, because contacts report the relative velocity from
        // before the step.
        b->preStepVelocity = b->rb->velocity_;
        w.ApplyBodySettings(*b, dt);
        w.FlushForces(*b, dt);
    }
    // A pass of its own, so that every body has its settings and forces before the first vehicle
    // is updated.
    for (auto& b : w.bodies)
        if (b->inWorld && !b->wheels.empty()) w.UpdateVehicle(*b, dt);
    Clock::time_point bulletStart = Clock::now();
    // With zero substeps allowed, Bullet advances once by exactly `dt` and keeps no time
    // accumulator of its own.
    w.world->stepSimulation(dt, 0, dt);
    Clock::time_point bulletEnd = Clock::now();
    for (auto& b : w.bodies)
        if (b->inWorld) w.WriteBack(*b);
    // Runs after the write-back and before the contacts are collected, so overlaps are judged at
    // the new poses.
    w.UpdateAttachedTriggers();
    w.aabbsDirty = true;
    w.CollectContacts();
    // The counts are filled in before the callbacks, which may read them or add and remove
    // colliders. The timings follow afterwards, so the whole-step time includes the callbacks.
    stats_.bodies = static_cast<int>(w.bodies.size());
    stats_.colliders = static_cast<int>(w.colliders.size());
    stats_.touchingPairs = static_cast<int>(w.pairs.size());
    stats_.steps = w.stepIndex;
    w.DeliverEvents();
    stats_.lastBulletMicros = Micros(bulletEnd - bulletStart);
    stats_.lastStepMicros = Micros(Clock::now() - start);
}

void PhysicsWorld::OnUpdate() {
    const TimeState& t = World::instance().time();
    if (t.fixedDeltaTime <= 0.0) return;
    // The share of a fixed step that has built up since the last one: 0.005 s of a 0.02 s step
    // gives 0.25. The clamp keeps the blend between the two stored poses.
    float alpha = static_cast<float>(std::clamp(t.fixedAccumulator / t.fixedDeltaTime, 0.0, 1.0));
    impl_->Interpolate(alpha);
}

// ---- settings and queries -----------------------------------------------------------------

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vector3 g) {
    if (!g.IsFinite()) {
        Log::Error("PHYSICS", "refused gravity ({}, {}, {})", g.x, g.y, g.z);
        return;
    }
    impl_->gravity = g;
    impl_->world->setGravity(ToBt(g));
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, bool hitTriggers) {
    // Only NaN is refused as a distance, since infinity is the default in Physics::Raycast. A
    // refused ray leaves `hit` untouched.
    if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(maxDistance)) {
        Log::Error(
            "PHYSICS", "Raycast refused: origin ({}, {}, {}), direction ({}, {}, {}), distance {}",
            origin.x, origin.y, origin.z, direction.x, direction.y, direction.z, maxDistance);
        return false;
    }
    // Brings in Transforms changed since the last step, so the ray meets objects where game code
    // has put them.
    impl_->SyncScene();
    return impl_->CastRay(origin, direction, maxDistance, layerMask, hitTriggers, nullptr, -1, hit);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!LayerInRange(a) || !LayerInRange(b)) return;
    Impl& w = *impl_;
    uint32_t* m = w.collideMask;
    if (ignore) {
        // The table is kept symmetric: ignoring layers 3 and 5 clears bit 5 of `m[3]` and bit 3 of
        // `m[5]`. With a equal to b both lines touch the same bit, which does no harm.
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    // Pairs already formed are judged again.
    for (auto& body : w.bodies)
        if (body->inWorld && (body->ref.layer == a || body->ref.layer == b))
            w.world->refreshBroadphaseProxy(body->body.get());
    for (auto& c : w.colliders)
        if (c->inWorld && (c->ref.layer == a || c->ref.layer == b))
            w.world->refreshBroadphaseProxy(c->object.get());
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // A bad layer is logged and answered with false, the same answer as for layers that do
    // collide.
    if (!LayerInRange(a) || !LayerInRange(b)) return false;
    return !impl_->LayersCollide(a, b);
}

// ---- registration ---------------------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    if (c->handle_) return;
    auto h = std::make_unique<ColliderHandle>();
    h->collider = c;
    h->wheel = dynamic_cast<WheelCollider*>(c);
    h->layer = c->gameObject()->layer;
    h->builtTrigger = c->isTrigger();
    // Taken before the move empties `h`. The handle lives on the heap, so this pointer stays valid
    // when the vector grows.
    c->handle_ = h.get();
    impl_->colliders.push_back(std::move(h));
    impl_->structureDirty = true;
}

void PhysicsWorld::Unregister(Collider* c) {
    ColliderHandle* h = c->handle_;
    if (!h) return;
    Impl& w = *impl_;
    // Done first, while the handle still exists; the pairs end here without an Exit callback.
    w.DropPairs(c);
    if (BodyHandle* owner = h->owner) {
        // Its shape may sit in the owner's compound: take the body out until it is rebuilt.
        w.RemoveFromWorld(*owner);
        owner->needsRebuild = true;
        // The slot is nulled rather than erased, so the other parts keep their indices until the
        // rebuild.
        std::replace(owner->parts.begin(), owner->parts.end(), h,
                     static_cast<ColliderHandle*>(nullptr));
        std::erase(owner->wheels, h);
        std::erase(owner->triggers, h);
    }
    w.RemoveFromWorld(*h);
    // Cleared before the erase below frees the handle, after its object has left the world.
    c->handle_ = nullptr;
    std::erase_if(w.colliders, [h](const auto& p) { return p.get() == h; });
    w.structureDirty = true;
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (rb->handle_) return;
    auto b = std::make_unique<BodyHandle>();
    b->rb = rb;
    Transform* t = rb->transform();
    Pose pose{t->position(), t->rotation()};
    if (pose.position.IsFinite() && IsFinite(pose.rotation)) {
        rb->position_ = pose.position;
        rb->rotation_ = pose.rotation;
    } else {
        Log::Error("PHYSICS",
                   "Rigidbody '{}' starts at a non-finite pose; placed at its last valid one",
                   rb->name());
        // The Transform is put back as well, so that it and the body agree on a finite pose.
        t->SetPosition(rb->position_);
        t->SetRotation(rb->rotation_);
    }
    b->stamp = ChainStamp(t, nullptr);
    // Both poses start equal, so interpolation has no older pose to blend from.
    b->previous = b->current = b->ObjectPose();
    b->ref.layer = rb->gameObject()->layer;
    rb->handle_ = b.get();
    impl_->bodies.push_back(std::move(b));
    impl_->structureDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    BodyHandle* b = rb->handle_;
    if (!b) return;
    Impl& w = *impl_;
    w.RemoveFromWorld(*b);
    for (auto& c : w.colliders) {
        if (c->owner != b) continue;
        // Its objects point at this body: take them out now, place them again at the next sync.
        w.RemoveFromWorld(*c);
        c->owner = nullptr;
        c->objectDirty = true;
    }
    rb->handle_ = nullptr;
    std::erase_if(w.bodies, [b](const auto& p) { return p.get() == b; });
    w.structureDirty = true;
}

// Takes the owning body out of the world at once, since its compound may hold the old shape;
// BodyChanged only sets a flag and leaves the body in until the sync.
void PhysicsWorld::ColliderChanged(Collider* c) {
    ColliderHandle* h = c->handle_;
    if (!h) return;
    h->needsValidation = true;
    h->objectDirty = true;
    if (h->owner) {
        impl_->RemoveFromWorld(*h->owner);
        h->owner->needsRebuild = true;
    }
    impl_->structureDirty = true;
}

void PhysicsWorld::BodyChanged(Rigidbody* rb) {
    if (rb->handle_) rb->handle_->needsRebuild = true;
}

}  // namespace engine
