// Keeping Bullet in step with the scene: which collider belongs to which
// body, teleports, moved statics, rebuilt shapes, and writing poses back.
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

namespace {

constexpr float kFriction = 0.6f;
constexpr float kRestitution = 0.0f;

// The point goes through the full transform, scale included, while the returned pose has none: the
// shapes already have the scale baked in.
Pose TransformPose(const Transform* t, Vector3 localPoint) {
    return {t->TransformPoint(localPoint), t->rotation()};
}

// Bullet damps as v·(1 - d)^dt; this d gives v / (1 + k·dt) for one step of dt.
float DampingFactor(float k, float dt) {
    if (k <= 0.0f || dt <= 0.0f) return 0.0f;
    // With k = 1 and dt = 0.02, d is 1 - 1.02^-50, about 0.628, and (1 - d)^0.02 brings back 1 /
    // 1.02. It holds for that dt, so a new step length needs a new factor.
    return static_cast<float>(1.0 - std::pow(1.0 + static_cast<double>(k) * dt, -1.0 / dt));
}

// Bullet multiplies linear motion by this per world axis, so 0 stops forces and contacts from
// moving the body along a frozen axis.
btVector3 LinearFactor(RigidbodyConstraints c) {
    return {HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 AngularFactor(RigidbodyConstraints c) {
    return {HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Mass properties of one solid part, in the object's rotation frame.
struct PartMass {
    Vector3 centre;   // m
    float volume;     // m³
    Vector3 inertia;  // m², diagonal of the inertia per kg about the part's own centre
};

// Measures a part by its bounds in its own frame, so a hull or mesh counts as a solid box of that
// size. Spheres replace both figures with their exact ones.
PartMass MeasurePart(const btCollisionShape& shape, const Pose& rel) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    Vector3 ext = FromBt(hi - lo);
    Vector3 mid = FromBt((hi + lo) * 0.5f);
    PartMass m{rel.TransformPoint(mid), ext.x * ext.y * ext.z, {}};
    // Solid box, per kg: the inertia about one axis is the sum of the squares of the other two
    // edges, divided by 12.
    Vector3 local = {(ext.y * ext.y + ext.z * ext.z) / 12.0f,
                     (ext.x * ext.x + ext.z * ext.z) / 12.0f,
                     (ext.x * ext.x + ext.y * ext.y) / 12.0f};
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        float r = static_cast<const btSphereShape&>(shape).getRadius();
        m.volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
        local = Vector3::one() * (0.4f * r * r);
    }
    // The diagonal of R·diag(local)·Rᵀ: each axis takes the part axes it leans on.
    btMatrix3x3 rot(ToBt(rel.rotation));
    for (int j = 0; j < 3; ++j) {
        // After a quarter turn about z the row for x is (0, -1, 0), so the body's x takes the
        // part's y inertia. The off-diagonal terms are dropped.
        float sum = 0.0f;
        for (int k = 0; k < 3; ++k) sum += rot[j][k] * rot[j][k] * local[k];
        m.inertia[j] = sum;
    }
    return m;
}

}  // namespace

// A mesh collider gets the origin, because its vertices are already placed in object space.
Vector3 LocalCenter(const Collider* c) {
    if (auto* box = dynamic_cast<const BoxCollider*>(c)) return box->center();
    if (auto* sphere = dynamic_cast<const SphereCollider*>(c)) return sphere->center();
    if (auto* wheel = dynamic_cast<const WheelCollider*>(c)) return wheel->center;
    return {};
}

// ---- ownership ------------------------------------------------------------------------

BodyHandle* PhysicsWorld::Impl::FindOwner(const Collider* c) const {
    // Starts at the collider's own object, so the nearest Rigidbody wins. One that has no handle
    // is passed over and the search goes on upwards.
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->handle_) return rb->handle_;
    }
    return nullptr;
}

// Assigns each collider to its body again and marks what must be rebuilt, but builds nothing
// itself. SyncScene does that afterwards, so several changes to one body cost one rebuild.
void PhysicsWorld::Impl::Reconcile() {
    for (auto& c : colliders) {
        ColliderHandle& h = *c;
        BodyHandle* owner = FindOwner(h.collider);
        bool trigger = h.collider->isTrigger();
        if (h.wheel && !owner && !h.warnedNoBody)
            Log::Warning("PHYSICS", "WheelCollider '{}' has no Rigidbody above it; it does nothing",
                         h.collider->name());
        h.warnedNoBody = h.wheel && !owner;
        if (owner == h.owner && trigger == h.builtTrigger) continue;
        // The old owner still has the collider in its lists and perhaps its compound, so it must
        // be rebuilt as well as the new one.
        if (h.owner) h.owner->needsRebuild = true;
        if (owner) owner->needsRebuild = true;
        h.owner = owner;
        h.builtTrigger = trigger;
        h.objectDirty = true;
        // The stamp covers the chain up to the new owner. Taking it here keeps SyncColliderPose
        // from reading the change of owner as a move.
        h.stamp = ChainStamp(h.collider->transform(), owner ? owner->rb->transform() : nullptr);
    }
    structureDirty = false;
}

// The order matters: owners are settled before poses are read, and bodies are rebuilt before
// single objects, since an attached trigger is placed from its body's pose. Reconcile may run
// twice, because SyncColliderPose can discover a reparented collider and set structureDirty again.
void PhysicsWorld::Impl::SyncScene() {
    for (auto& c : colliders) {
        if (!c->needsValidation) continue;
        c->needsValidation = false;
        c->valid = ValidateMesh(c->collider);
    }
    if (structureDirty) Reconcile();
    for (auto& b : bodies) SyncBodyPose(*b);
    for (auto& c : colliders) SyncColliderPose(*c);
    if (structureDirty) Reconcile();
    for (auto& b : bodies)
        if (b->needsRebuild) RebuildBody(*b);
    for (auto& c : colliders)
        if (c->objectDirty) RebuildSingle(*c);
    UpdateAttachedTriggers();
}

// ---- poses from the scene -----------------------------------------------------------------

void PhysicsWorld::Impl::SyncBodyPose(BodyHandle& b) {
    Rigidbody& rb = *b.rb;
    Transform* t = rb.transform();
    int layer = rb.gameObject()->layer;
    if (layer != b.ref.layer) {
        b.ref.layer = layer;
        // Recreating the proxy throws away the pairs Bullet has cached, so they are filtered again
        // under the new layer.
        if (b.inWorld) world->refreshBroadphaseProxy(b.body.get());
    }
    uint64_t stamp = ChainStamp(t, nullptr);
    // An equal stamp means no move since the last sync. WriteBack and Interpolate store a fresh
    // stamp after writing the Transform, so their own writes do not come back here as teleports.
    if (stamp == b.stamp) return;
    const bool teleport = rb.teleported_;
    rb.teleported_ = false;
    Pose pose{t->position(), t->rotation()};
    if (!pose.position.IsFinite() || !IsFinite(pose.rotation)) {
        Log::Error("PHYSICS",
                   "Rigidbody '{}' was moved to ({}, {}, {}); it stays at its last valid pose",
                   rb.name(), pose.position.x, pose.position.y, pose.position.z);
        // Putting the old pose back changes the stamp again, so it is read anew below; otherwise
        // the next sync would take the restore for a move.
        t->SetPosition(rb.position_);
        t->SetRotation(rb.rotation_);
        b.stamp = ChainStamp(t, nullptr);
        return;
    }
    b.stamp = stamp;
    rb.position_ = pose.position;
    rb.rotation_ = pose.rotation;
    // Both ends of the interpolation jump together, so the object is not drawn sliding from the
    // old place to the new one.
    b.previous = b.current = pose;
    if (!(t->lossyScale() == b.builtScale)) b.needsRebuild = true;
    if (!b.inWorld) return;
    // Bullet places a body by its centre of mass. With no rotation, an object at y = 0 with
    // comOffset (0, 1, 0) has its Bullet body at y = 1; WriteBack takes the offset off again.
    btTransform xf = (pose * Pose{b.comOffset, {}}).ToBt();
    b.body->setWorldTransform(xf);
    // A kinematic body whose Transform game code moved takes its velocity from
    // the move; a teleport, or any jump of a dynamic body, implies none.
    if (!b.kinematic || teleport) b.body->setInterpolationWorldTransform(xf);
    aabbsDirty = true;
}

void PhysicsWorld::Impl::SyncColliderPose(ColliderHandle& h) {
    Transform* t = h.collider->transform();
    int layer = h.collider->gameObject()->layer;
    if (layer != h.layer) {
        h.layer = layer;
        h.ref.layer = layer;
        if (h.inWorld) world->refreshBroadphaseProxy(h.object.get());
    }
    // For an owned collider the chain stops at the body's Transform, so a moving body does not
    // make its own colliders look moved.
    uint64_t stamp = ChainStamp(t, h.owner ? h.owner->rb->transform() : nullptr);
    if (stamp == h.stamp) return;
    h.stamp = stamp;
    // A changed stamp can also mean a new parent. The second Reconcile in SyncScene then handles
    // this collider, so nothing more is done with the old owner here.
    if (FindOwner(h.collider) != h.owner) {
        structureDirty = true;
        return;
    }
    if (h.wheel || !h.valid) return;
    // A part's place is baked into the compound and into the body's mass and inertia, so moving it
    // means rebuilding the body.
    if (h.IsPart()) {
        h.owner->needsRebuild = true;
        return;
    }
    if (!(t->lossyScale() == h.builtScale)) {
        h.objectDirty = true;
        return;
    }
    if (h.owner || !h.inWorld) return;  // attached triggers follow their body
    Pose pose = TransformPose(t, LocalCenter(h.collider));
    if (!pose.position.IsFinite() || !IsFinite(pose.rotation)) {
        Log::Error("PHYSICS", "collider '{}' was moved to a non-finite pose; it stays where it was",
                   h.collider->name());
        return;
    }
    h.object->setWorldTransform(pose.ToBt());
    // Static objects are set to sleep and the general bounds update passes them by, so a moved one
    // needs its bounds updated here.
    world->updateSingleAabb(h.object.get());
}

Pose PhysicsWorld::Impl::ChildPose(const BodyHandle& b, const Transform* child,
                                   Vector3 localPoint) const {
    // The offset from the body's Transform, applied to the simulated pose: this
    // stays right while the Transform shows an interpolated pose.
    const Transform* bt = b.rb->transform();
    Pose rel = Pose{bt->position(), bt->rotation()}.Inverse() * TransformPose(child, localPoint);
    return b.ObjectPose() * rel;
}

// Triggers are separate objects, not compound children, so Bullet does not carry them along; each
// sync places them again. The lists are the ones RebuildBody filled.
void PhysicsWorld::Impl::UpdateAttachedTriggers() {
    for (auto& b : bodies) {
        for (ColliderHandle* h : b->triggers) {
            if (!h->inWorld) continue;
            h->object->setWorldTransform(
                ChildPose(*b, h->collider->transform(), LocalCenter(h->collider)).ToBt());
            aabbsDirty = true;
        }
    }
}

// ---- building ---------------------------------------------------------------------------------

void PhysicsWorld::Impl::RebuildBody(BodyHandle& b) {
    // Bullet's world holds raw pointers to the body and its shapes, so the body leaves the world
    // before any of them is replaced.
    RemoveFromWorld(b);
    Rigidbody& rb = *b.rb;
    Transform* t = rb.transform();
    b.parts.clear();
    b.wheels.clear();
    b.triggers.clear();
    for (auto& c : colliders) {
        if (c->owner != &b) continue;
        if (c->wheel)
            b.wheels.push_back(c.get());
        else if (c->IsPart())
            b.parts.push_back(c.get());
        else if (c->IsSingle())
            b.triggers.push_back(c.get());
    }
    b.kinematic = rb.isKinematic_;
    b.builtScale = t->lossyScale();
    Pose objectT{t->position(), t->rotation()};
    Pose toObject = objectT.Inverse();

    // 1. Part shapes, where they sit on the body and what they weigh.
    std::vector<Pose> rel;
    std::vector<PartMass> masses;
    float totalVolume = 0.0f;
    for (ColliderHandle* h : b.parts) {
        // A collider that was a single object before must lose that object, or it would be in the
        // world twice.
        RemoveFromWorld(*h);
        h->object.reset();
        Transform* pt = h->collider->transform();
        h->shape = BuildShape(*h, pt->lossyScale(), !b.kinematic);
        rel.push_back(toObject * TransformPose(pt, LocalCenter(h->collider)));
        masses.push_back(MeasurePart(*h->shape, rel.back()));
        totalVolume += masses.back().volume;
    }
    // 2. Centre of mass: the volume centre of the parts unless game code set one.
    if (rb.autoCenterOfMass_) {
        Vector3 sum{};
        // Weighted by volume: a part of 1 m³ at x = 0 and one of 3 m³ at x = 4 give 12 / 4 = 3.
        for (const PartMass& m : masses) sum += m.centre * m.volume;
        b.comOffset = totalVolume > 0.0f ? sum / totalVolume : Vector3{};
        Vector3 s = b.builtScale;
        auto div = [](float a, float d) { return d != 0.0f ? a / d : 0.0f; };
        // centerOfMass_ is kept in unscaled object units and comOffset in metres, hence the
        // division. An axis with zero scale gives 0.
        rb.centerOfMass_ = {div(b.comOffset.x, s.x), div(b.comOffset.y, s.y),
                            div(b.comOffset.z, s.z)};
    } else {
        b.comOffset = Vector3::Scale(rb.centerOfMass_, b.builtScale);
    }
    // 3. Inertia about the centre of mass, uniform density (parallel axes).
    Vector3 inertia = Vector3::one() * (0.1f * rb.mass_);
    // With no volume to share the mass out by, the rough value above stays. It must not be zero,
    // which Bullet reads as a body that cannot be turned.
    if (totalVolume > 0.0f) {
        inertia = {};
        for (const PartMass& m : masses) {
            // A 10 kg body with parts of 1 and 3 m³ gives them 2.5 and 7.5 kg. d then adds the
            // squared distance from the body's centre of mass to the part's own inertia.
            float share = rb.mass_ * m.volume / totalVolume;
            Vector3 d = m.centre - b.comOffset;
            inertia += (m.inertia + Vector3{d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z,
                                            d.x * d.x + d.y * d.y}) *
                       share;
        }
    }
    // 4. The compound, its parts placed about the centre of mass.
    b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()) + 1);
    // Children are added in the order of b.parts. Ray tests and contact reports turn a child index
    // back into a collider that way, so the two must stay aligned.
    for (size_t i = 0; i < b.parts.size(); ++i)
        b.compound->addChildShape(Pose{rel[i].position - b.comOffset, rel[i].rotation}.ToBt(),
                                  b.parts[i]->shape.get());
    // An empty child gives a body without solid parts a valid compound, and the null entry keeps
    // the indices of parts and children matched.
    if (b.parts.empty()) {
        b.placeholder = std::make_unique<btEmptyShape>();
        b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
        b.parts.push_back(nullptr);
    }
    // 5. The body itself.
    float mass = b.kinematic ? 0.0f : rb.mass_;
    // No motion state is given, so poses go in and out through the world transform. Bullet expects
    // a mass of 0 for a kinematic body.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(),
                                                  b.kinematic ? btVector3(0, 0, 0) : ToBt(inertia));
    info.m_friction = kFriction;
    info.m_restitution = kRestitution;
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    if (b.kinematic)
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setActivationState(DISABLE_DEACTIVATION);
    // Without this flag, adding the body to the world would replace its gravity with the world's
    // own and undo useGravity_.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity_ ? ToBt(gravity) : btVector3(0, 0, 0));
    body.setLinearFactor(LinearFactor(rb.constraints_));
    body.setAngularFactor(AngularFactor(rb.constraints_));
    if (rb.detection_ != CollisionDetectionMode::Discrete) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = hi - lo;
        // The floor of 1 cm keeps the threshold above zero, which would switch the sweep off. A
        // smallest side of 0.4 m sweeps once a step moves it more than 0.2 m, with a sphere of
        // radius 0.16 m that fits inside the body.
        float smallest = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
        body.setCcdMotionThreshold(0.5f * smallest);
        body.setCcdSweptSphereRadius(0.4f * smallest);
    }
    btTransform xf = (b.ObjectPose() * Pose{b.comOffset, {}}).ToBt();
    body.setWorldTransform(xf);
    // Matching the two transforms keeps Bullet from deriving a velocity for a kinematic body from
    // the rebuild.
    body.setInterpolationWorldTransform(xf);
    if (!b.kinematic) {
        // The new Bullet body starts at rest, so the motion it had before the rebuild is put back.
        body.setLinearVelocity(ToBt(rb.velocity_));
        body.setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    b.ref = ObjectRef{&b, nullptr, rb.gameObject()->layer, false, !b.kinematic};
    // Bullet stores the address of b.ref, so the handle must stay where it is while the body
    // exists.
    body.setUserPointer(&b.ref);
    world->addRigidBody(&body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    b.needsRebuild = false;
    aabbsDirty = true;
}

void PhysicsWorld::Impl::RebuildSingle(ColliderHandle& h) {
    // Cleared before the early returns, so a collider that gives no object is not tried again on
    // each sync.
    h.objectDirty = false;
    if (!h.IsSingle()) {
        RemoveFromWorld(h);
        h.object.reset();
        return;
    }
    RemoveFromWorld(h);
    h.object.reset();
    Transform* t = h.collider->transform();
    h.shape = BuildShape(h, t->lossyScale(), false);
    if (!h.shape) return;
    h.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *h.object;
    o.setCollisionShape(h.shape.get());
    bool trigger = h.collider->isTrigger();
    int flags =
        h.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still reports contacts for such an object but applies no push from them.
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Statics sleep so Bullet skips their bounds; a trigger riding on a body stays awake.
    o.setActivationState(h.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    o.setFriction(kFriction);
    o.setRestitution(kRestitution);
    h.layer = h.collider->gameObject()->layer;
    h.ref = ObjectRef{h.owner, &h, h.layer, trigger, false};
    o.setUserPointer(&h.ref);
    // An attached trigger is placed from the simulated body, as the Transform may be showing an
    // interpolated pose.
    Pose pose = h.owner ? ChildPose(*h.owner, t, LocalCenter(h.collider))
                        : TransformPose(t, LocalCenter(h.collider));
    o.setWorldTransform(pose.ToBt());
    world->addCollisionObject(&o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    world->updateSingleAabb(&o);
    h.inWorld = true;
}

// ---- stepping
// -------------------------------------------------------------------------------------

void PhysicsWorld::Impl::ApplyBodySettings(BodyHandle& b, float dt) {
    const Rigidbody& rb = *b.rb;
    // Bullet's factor depends on dt, so it is worked out again here from the current drag. Gravity
    // is set again too, which lets useGravity_ change without a rebuild.
    b.body->setDamping(DampingFactor(rb.drag_, dt), DampingFactor(rb.angularDrag_, dt));
    b.body->setGravity(rb.useGravity_ ? ToBt(gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::FlushForces(BodyHandle& b, float dt) {
    Rigidbody& rb = *b.rb;
    if (!b.kinematic) {
        btRigidBody& body = *b.body;
        // The world-space inertia must match the present rotation before the torque impulse below
        // uses it.
        body.updateInertiaTensor();
        // Accelerations and velocity changes ignore mass, so they are multiplied by it to cancel
        // Bullet's later division.
        body.applyCentralForce(ToBt(rb.pendingForce_ + rb.pendingAcceleration_ * rb.mass_));
        body.applyCentralImpulse(ToBt(rb.pendingImpulse_ + rb.pendingVelocityChange_ * rb.mass_));
        body.applyTorque(ToBt(rb.pendingTorque_));
        body.applyTorqueImpulse(ToBt(rb.pendingAngularImpulse_));
        // These act without regard to inertia, so they go straight into the velocity: 5 rad/s²
        // over 0.02 s adds 0.1 rad/s. The angular factor is applied by hand to keep frozen axes
        // still.
        Vector3 dw = rb.pendingAngularAcceleration_ * dt + rb.pendingAngularVelocityChange_;
        body.setAngularVelocity(body.getAngularVelocity() + ToBt(dw) * body.getAngularFactor());
    }
    // Cleared for kinematic bodies too, or pushes would pile up and act at once when the body
    // becomes dynamic.
    rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingImpulse_ =
        rb.pendingVelocityChange_ = {};
    rb.pendingTorque_ = rb.pendingAngularAcceleration_ = rb.pendingAngularImpulse_ = {};
    rb.pendingAngularVelocityChange_ = {};
}

void PhysicsWorld::Impl::WriteBack(BodyHandle& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        // Kinematic bodies are driven by their Transform, so only the velocities Bullet derived
        // from the move are read back and no pose is written to the scene.
        rb.velocity_ = FromBt(body.getLinearVelocity());
        rb.angularVelocity_ = FromBt(body.getAngularVelocity());
        b.previous = b.current = b.ObjectPose();
        return;
    }
    btVector3 w = body.getAngularVelocity();
    float wm = w.length();
    // Scaling the whole vector limits the speed but keeps the axis of rotation.
    if (wm > rb.maxAngularVelocity_) body.setAngularVelocity(w * (rb.maxAngularVelocity_ / wm));
    Pose com = Pose::FromBt(body.getWorldTransform());
    Pose pose{com.position - com.rotation * b.comOffset, com.rotation.normalized()};
    Vector3 v = FromBt(body.getLinearVelocity());
    Vector3 av = FromBt(body.getAngularVelocity());
    // Checked before anything is stored, so the Rigidbody and the handle still hold the last good
    // pose to return to.
    if (!pose.position.IsFinite() || !IsFinite(pose.rotation) || !v.IsFinite() || !av.IsFinite()) {
        Log::Error("PHYSICS",
                   "Rigidbody '{}': the simulation reached a non-finite state; back to its last "
                   "pose, at rest",
                   rb.name());
        btTransform xf = (b.ObjectPose() * Pose{b.comOffset, {}}).ToBt();
        body.setWorldTransform(xf);
        body.setInterpolationWorldTransform(xf);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        rb.velocity_ = rb.angularVelocity_ = {};
        return;
    }
    rb.position_ = pose.position;
    rb.rotation_ = pose.rotation;
    rb.velocity_ = v;
    rb.angularVelocity_ = av;
    // The old pose must move to previous before current is overwritten, as Interpolate blends
    // between these two.
    b.previous = b.current;
    b.current = pose;
    Transform* t = rb.transform();
    t->SetPosition(pose.position);
    t->SetRotation(pose.rotation);
    b.stamp = ChainStamp(t, nullptr);
}

// Alpha 0 shows the pose before the last step and 1 the pose after it. Only the Transform is
// changed; the Bullet body and the Rigidbody's stored pose keep the simulated state.
void PhysicsWorld::Impl::Interpolate(float alpha) {
    for (auto& b : bodies) {
        Rigidbody& rb = *b->rb;
        if (!b->inWorld || b->kinematic || rb.interpolation_ != RigidbodyInterpolation::Interpolate)
            continue;
        Transform* t = rb.transform();
        if (ChainStamp(t, nullptr) != b->stamp)
            continue;  // game code moved it: a teleport for the next step
        t->SetPosition(Vector3::LerpUnclamped(b->previous.position, b->current.position, alpha));
        t->SetRotation(Quaternion::Slerp(b->previous.rotation, b->current.rotation, alpha));
        b->stamp = ChainStamp(t, nullptr);
    }
}

// Removes the pairs with this collider on either side without queuing an Exit event for them.
// Events already in the queue are left alone.
void PhysicsWorld::Impl::DropPairs(const Collider* c) {
    uint64_t id = c->GetInstanceID();
    std::erase_if(pairs, [id](const auto& p) { return p.first.a == id || p.first.b == id; });
}

}  // namespace engine
