/*
 * Holds a body's settings, motion and queued forces and hands them to the PhysicsWorld. Setters
 * refuse non-finite input with a log line and keep the old value. Settings that need a new Bullet
 * body mark it for a rebuild at the next sync, velocities go straight to a live body, and poses go
 * through the Transform. Forces are only summed here, and the PhysicsWorld applies them in its
 * step.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
// Looks the system up without creating it, so a body that is being torn down cannot bring a new
// PhysicsWorld to life.
PhysicsWorld* ExistingWorld() {
    World* w = World::current();
    return w ? w->FindSystem<PhysicsWorld>() : nullptr;
}
// Null while the body is unregistered or out of the world; the velocity setters then change just
// their own fields.
btRigidBody* LiveBody(BodyHandle* h) {
    return h && h->inWorld ? h->body.get() : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
    // Unregister nulls `handle_`, so after OnDisable there is nothing left to do here.
    if (!handle_) return;
    if (PhysicsWorld* pw = ExistingWorld()) pw->Unregister(this);
}

void Rigidbody::OnEnable() {
    World::instance().GetOrCreateSystem<PhysicsWorld>().Register(this);
}

void Rigidbody::OnDisable() {
    if (!handle_) return;
    if (PhysicsWorld* pw = ExistingWorld()) pw->Unregister(this);
}

bool Rigidbody::CheckFinite(const char* what, Vector3 v) const {
    if (v.IsFinite()) return true;
    Log::Error("PHYSICS", "Rigidbody '{}': refused {} ({}, {}, {})", name(), what, v.x, v.y, v.z);
    return false;
}

bool Rigidbody::CheckFinite(const char* what, float v) const {
    if (std::isfinite(v)) return true;
    Log::Error("PHYSICS", "Rigidbody '{}': refused {} {}", name(), what, v);
    return false;
}

// Without a handle there is no built body to renew, and the new setting simply stays in its field.
void Rigidbody::MarkModeDirty() {
    if (!handle_) return;
    if (PhysicsWorld* pw = ExistingWorld()) pw->BodyChanged(this);
}

// ---- settings ------------------------------------------------------------------

void Rigidbody::SetMass(float kg) {
    if (!CheckFinite("mass", kg)) return;
    // Zero or less is refused rather than clamped, unlike drag, where a negative value becomes 0.
    if (kg <= 0.0f) {
        Log::Error("PHYSICS", "Rigidbody '{}': refused mass {} (needs > 0 kg)", name(), kg);
        return;
    }
    mass_ = kg;
    MarkModeDirty();
}

void Rigidbody::SetDrag(float perSecond) {
    if (CheckFinite("drag", perSecond)) drag_ = std::fmax(0.0f, perSecond);
}

void Rigidbody::SetAngularDrag(float perSecond) {
    if (CheckFinite("angular drag", perSecond)) angularDrag_ = std::fmax(0.0f, perSecond);
}

void Rigidbody::SetMaxAngularVelocity(float radPerSecond) {
    if (CheckFinite("max angular velocity", radPerSecond))
        maxAngularVelocity_ = std::fmax(0.0f, radPerSecond);
}

void Rigidbody::SetMaxDepenetrationVelocity(float metresPerSecond) {
    // Lets infinity through, unlike the other limits, so CheckFinite is called just for its log
    // line on NaN. A negative speed becomes 0.
    if (std::isnan(metresPerSecond)) {
        CheckFinite("max depenetration velocity", metresPerSecond);
        return;
    }
    maxDepenetrationVelocity_ = std::fmax(0.0f, metresPerSecond);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    // Marks the body even if the value is the same, so calling this every frame asks for a rebuild
    // each time; SetIsKinematic returns early instead.
    MarkModeDirty();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    MarkModeDirty();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    MarkModeDirty();
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation mode) {
    interpolation_ = mode;
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    MarkModeDirty();
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    if (!CheckFinite("centre of mass", local)) return;
    centerOfMass_ = local;
    // Holds until ResetCenterOfMass; without this flag the value would count as automatic.
    autoCenterOfMass_ = false;
    MarkModeDirty();
}

void Rigidbody::ResetCenterOfMass() {
    autoCenterOfMass_ = true;
    MarkModeDirty();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Uses the physics pose, because the Transform of an interpolated body may show a blended one
    // between steps. At position (0, 1, 0), unrotated, an offset of (0, -0.2, 0) gives (0, 0.8,
    // 0).
    if (handle_) return position_ + rotation_ * handle_->comOffset;
    return transform()->TransformPoint(centerOfMass_);
}

// ---- state ----------------------------------------------------------------------

void Rigidbody::SetVelocity(Vector3 metresPerSecond) {
    if (!CheckFinite("velocity", metresPerSecond)) return;
    velocity_ = metresPerSecond;
    // A kinematic body keeps the value in `velocity_` alone; Bullet is not told.
    if (btRigidBody* b = LiveBody(handle_); b && !isKinematic_) {
        b->setLinearVelocity(ToBt(metresPerSecond));
        b->activate(true);
    }
}

void Rigidbody::SetAngularVelocity(Vector3 radPerSecond) {
    if (!CheckFinite("angular velocity", radPerSecond)) return;
    float m = radPerSecond.magnitude();
    // Scales to the limit and keeps the axis: (0, 20, 0) with a limit of 14 becomes (0, 14, 0).
    // The limit is never negative, so `m` is above zero whenever it divides.
    if (m > maxAngularVelocity_) radPerSecond *= maxAngularVelocity_ / m;
    angularVelocity_ = radPerSecond;
    if (btRigidBody* b = LiveBody(handle_); b && !isKinematic_) {
        b->setAngularVelocity(ToBt(radPerSecond));
        b->activate(true);
    }
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // The turning part grows with the distance from the centre of mass: 2 rad/s about y, at a
    // point 3 m along z, adds 6 m/s along x.
    return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

void Rigidbody::SetPosition(Vector3 worldPosition) {
    if (!CheckFinite("position", worldPosition)) return;
    // `position_` is not touched here, so worldCenterOfMass of a registered body still gives the
    // old place right after this call.
    transform()->SetPosition(worldPosition);  // the next sync takes it as a teleport
    teleported_ = true;
}

void Rigidbody::SetRotation(Quaternion worldRotation) {
    if (!IsFinite(worldRotation)) {
        Log::Error("PHYSICS", "Rigidbody '{}': refused rotation ({}, {}, {}, {})", name(),
                   worldRotation.x, worldRotation.y, worldRotation.z, worldRotation.w);
        return;
    }
    transform()->SetRotation(worldRotation);
    teleported_ = true;
}

// ---- forces -------------------------------------------------------------------------

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!CheckFinite("force", force)) return;
    // Each mode has its own sum because mass and step length enter each one differently. Calls add
    // up: two forces of 100 N along one axis queue 200 N.
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            pendingImpulse_ += force;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange_ += force;
            break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!CheckFinite("torque", torque)) return;
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_ += torque;
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            pendingAngularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            pendingAngularVelocityChange_ += torque;
            break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    // Both inputs are checked before anything is queued, so a bad point cannot leave the push
    // without its torque.
    if (!CheckFinite("force", force) || !CheckFinite("force position", worldPoint)) return;
    // A point force turns the body by its moment, which needs a force, not an acceleration.
    if (mode == ForceMode::Acceleration) force *= mass_, mode = ForceMode::Force;
    // For a 2000 kg body a change of 3 m/s becomes an impulse of 6000 N·s.
    if (mode == ForceMode::VelocityChange) force *= mass_, mode = ForceMode::Impulse;
    AddForce(force, mode);
    // The moment is the arm from the centre of mass crossed with the force: 100 N along z at 1 m
    // along x gives -100 N·m about y. A point at the centre of mass gives no torque.
    AddTorque(Vector3::Cross(worldPoint - worldCenterOfMass(), force), mode);
}

}  // namespace engine
