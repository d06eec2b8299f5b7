// Wheels: a ray per wheel for the suspension, then the wheel's own spin and
// tyre model (WheelDynamics) turned into impulses on the body. All wheels of a
// body are computed from the same body state before any impulse is applied,
// so the order of the wheels does not bias the car.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/physics/wheel_dynamics.h"

namespace engine {

namespace {

// Infinity would pass the range tests below, so finiteness is checked first. Radius and mass must
// be strictly positive because DriveWheel builds the wheel's inertia from both and divides by the
// radius; a suspension distance of zero is accepted.
bool SettingsValid(const WheelCollider& w) {
    const JointSpring& s = w.suspensionSpring;
    bool finite = std::isfinite(w.radius) && std::isfinite(w.mass) &&
                  std::isfinite(w.suspensionDistance) && std::isfinite(w.wheelDampingRate) &&
                  std::isfinite(s.spring) && std::isfinite(s.damper) &&
                  std::isfinite(s.targetPosition) && w.center.IsFinite();
    return finite && w.radius > 0.0f && w.mass > 0.0f && w.suspensionDistance >= 0.0f &&
           w.wheelDampingRate >= 0.0f && s.spring >= 0.0f && s.damper >= 0.0f &&
           s.targetPosition >= 0.0f && s.targetPosition <= 1.0f && w.forwardFriction.IsValid() &&
           w.sidewaysFriction.IsValid();
}

// std::fmod keeps the sign of its input, so a wheel rolling backwards gives a negative remainder
// that needs one more turn added: -0.5 becomes about 5.78.
float WrapAngle(float radians) {
    float twoPi = 2.0f * Mathf::PI;
    float a = std::fmod(radians, twoPi);
    return a < 0.0f ? a + twoPi : a;
}

}  // namespace

void PhysicsWorld::Impl::UpdateVehicle(BodyHandle& b, float dt) {
    // probes is scratch shared by all bodies, so each entry is reset here; probes[i] belongs to
    // b.wheels[i] in the loops below.
    probes.assign(b.wheels.size(), WheelProbe{});
    int grounded = 0;
    for (size_t i = 0; i < b.wheels.size(); ++i) {
        ProbeWheel(b, *b.wheels[i], probes[i]);
        grounded += probes[i].hit ? 1 : 0;
    }
    // Only wheels touching ground share the mass: 1200 kg on three wheels gives 400 kg each. The
    // floor of 1 avoids dividing by zero when the car is airborne.
    const float effectiveMass = b.rb->mass_ / static_cast<float>(std::max(1, grounded));
    const float speed = b.body->getLinearVelocity().length();
    for (size_t i = 0; i < b.wheels.size(); ++i) {
        if (probes[i].valid)
            DriveWheel(b, *b.wheels[i]->wheel, probes[i], effectiveMass, speed, dt);
    }
    // DriveWheel has already updated the wheels' own state by now; a kinematic body only skips the
    // impulses, both on itself and on the ground.
    if (b.kinematic) return;
    const btVector3 com = b.body->getCenterOfMassPosition();
    for (const WheelProbe& p : probes) {
        if (!p.hit) continue;
        btVector3 at = ToBt(p.ray.point);
        // Bullet expects the offset from the centre of mass, not a world position.
        b.body->applyImpulse(ToBt(p.impulse), at - com);
        // The ground takes the opposite push when it is a body that can move.
        ColliderHandle* g = p.ray.collider ? p.ray.collider->handle_ : nullptr;
        if (g && g->owner && g->owner->inWorld && !g->owner->kinematic) {
            btRigidBody& ground = *g->owner->body;
            ground.applyImpulse(ToBt(-p.impulse), at - ground.getCenterOfMassPosition());
        }
    }
}

void PhysicsWorld::Impl::ProbeWheel(BodyHandle& b, ColliderHandle& h, WheelProbe& p) {
    WheelCollider& w = *h.wheel;
    if (!SettingsValid(w)) {
        if (!w.reportedBadSettings_)
            Log::Error(
                "PHYSICS",
                "WheelCollider '{}' has invalid settings (radius, mass, suspension or friction); "
                "it is ignored until fixed",
                w.name());
        w.reportedBadSettings_ = true;
        w.grounded_ = false;
        return;
    }
    // Clearing the flag lets a wheel that breaks again be reported again, while one that stays
    // broken logs once.
    w.reportedBadSettings_ = false;
    p.valid = true;
    p.frame = ChildPose(b, w.transform(), w.center);
    Vector3 down = p.frame.rotation * Vector3::down();
    // The ray starts at the wheel centre at full compression, so it must cover the travel plus the
    // radius to reach the tyre's lowest point at full droop: 0.2 m and 0.3 m give 0.5 m.
    p.hit = CastRay(p.frame.position, down, w.suspensionDistance + w.radius, ~0, false, &b,
                    w.gameObject()->layer & 31, p.ray);
}

void PhysicsWorld::Impl::DriveWheel(BodyHandle& b, WheelCollider& w, WheelProbe& p,
                                    float effectiveMass, float speed, float dt) {
    const Rigidbody& rb = *b.rb;
    const float length = w.suspensionDistance + w.radius;
    // Divides by all wheels of the body, grounded or not, unlike effectiveMass.
    w.sprungMass_ = rb.mass_ / static_cast<float>(b.wheels.size());
    WheelDynamics::Input in;
    in.radius = w.radius;
    in.inertia = 0.5f * w.mass * w.radius * w.radius;
    in.motorTorque = w.motorTorque_;
    in.brakeTorque = w.brakeTorque_;
    in.dampingRate = w.wheelDampingRate;
    in.forward = &w.forwardFriction;
    in.sideways = &w.sidewaysFriction;
    const int substeps = speed < w.substepThreshold_ ? w.substepsBelow_ : w.substepsAbove_;
    // Off the ground the suspension hangs at full travel and the wheel still spins under motor,
    // brake and damping. hit_ keeps the last contact, so grounded_ must be checked before reading
    // it.
    if (!p.hit) {
        w.grounded_ = false;
        w.travel_ = w.suspensionDistance;
        WheelDynamics::Step(in, dt, substeps, w.omega_);
        w.spinAngle_ = WrapAngle(w.spinAngle_ + w.omega_ * dt);
        return;
    }
    // 1. Suspension: spring about the rest point plus the weight it carries, and the damper.
    const Vector3 up = p.frame.rotation * Vector3::up();
    const Vector3 n = p.ray.normal;
    // With radius 0.3, travel 0.2 and a hit at 0.4, compression is 0.1. A hit closer than the
    // radius is held at full travel.
    const float compression = std::clamp(length - p.ray.distance, 0.0f, w.suspensionDistance);
    w.travel_ = w.suspensionDistance - compression;
    const btVector3 com = b.body->getCenterOfMassPosition();
    Vector3 vRel = FromBt(b.body->getVelocityInLocalPoint(ToBt(p.ray.point) - com));
    ColliderHandle* g = p.ray.collider->handle_;
    // Kinematic ground counts here although it takes no impulse, so a wheel on a moving platform
    // sees velocity relative to it.
    if (g && g->owner && g->owner->inWorld) {
        btRigidBody& ground = *g->owner->body;
        vRel -= FromBt(
            ground.getVelocityInLocalPoint(ToBt(p.ray.point) - ground.getCenterOfMassPosition()));
    }
    // Positive while the body approaches the ground. Dividing by the tilt turns speed along the
    // normal into speed along the suspension; the 0.1 floor limits that gain to ten times on steep
    // surfaces.
    const float compressionRate =
        -Vector3::Dot(vRel, n) / std::max(Vector3::Dot(n, up), 0.1f);  // m/s
    const float weight =
        rb.useGravity_ ? std::max(0.0f, -Vector3::Dot(gravity, up)) * w.sprungMass_ : 0.0f;
    const JointSpring& s = w.suspensionSpring;
    // The cap below is the force that cancels the approach in one step: 300 kg at 0.5 m/s over
    // 0.02 s gives 7500 N. On rebound the term is negative and the clamp on load bounds it.
    float damping = s.damper * compressionRate;
    // The damper may stop the approach within the step but never throw the body off the ground.
    if (compressionRate > 0.0f) damping = std::min(damping, effectiveMass * compressionRate / dt);
    // The spring term is zero at the rest point, where the load equals the weight. With spring
    // 35000, target 0.5 and travel 0.2, a compression of 0.12 adds 700 N. The outer max keeps the
    // ground from pulling the wheel down.
    const float load =
        std::max(0.0f, weight + s.spring * (compression - s.targetPosition * w.suspensionDistance) +
                           damping);
    // 2. Tyre frame in the ground plane.
    Vector3 forward =
        Vector3::ProjectOnPlane(p.frame.rotation * Vector3::forward(), n).normalized();
    Vector3 side = Vector3::Cross(n, forward);
    // A wheel whose forward axis lies along the normal has no rolling direction, so the tyre model
    // gets no load; the suspension push still applies.
    in.load = forward.sqrMagnitude() > 0.0f ? load : 0.0f;
    in.vLong = Vector3::Dot(vRel, forward);
    w.groundSpeed_ = in.vLong;
    in.vLat = Vector3::Dot(vRel, side);
    in.effectiveMass = effectiveMass;
    // 3. Spin and tyre forces; a kinematic body just rolls its wheels.
    WheelDynamics::Output out;
    if (b.kinematic)
        w.omega_ = in.vLong / w.radius;
    else
        out = WheelDynamics::Step(in, dt, substeps, w.omega_);
    w.spinAngle_ = WrapAngle(w.spinAngle_ + w.omega_ * dt);
    // Forces times dt give N·s. The impulse is only stored here; UpdateVehicle applies it once
    // every wheel is done.
    p.impulse = (n * load + forward * out.forceLong + side * out.forceLat) * dt;
    w.grounded_ = true;
    w.hit_ =
        WheelHit{p.ray.point, n, forward, side, load, out.slipLong, out.slipLat, p.ray.collider};
}

}  // namespace engine
