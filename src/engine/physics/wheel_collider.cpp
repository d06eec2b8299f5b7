/*
 * Holds the game-facing side of a suspended wheel: checked torque and sub-step inputs going in,
 * spin, pose and ground contact coming out. The setters only store values; the physics world, a
 * friend of the class, shares the private state. Pose and contact queries read the travel, spin
 * angle and hit kept from the last step.
 */
#include "engine/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void WheelCollider::SetMotorTorque(float newtonMetres) {
    if (!std::isfinite(newtonMetres)) {
        Log::Error("PHYSICS", "WheelCollider '{}': refused motor torque {}", name(), newtonMetres);
        return;
    }
    motorTorque_ = newtonMetres;
}

void WheelCollider::SetBrakeTorque(float newtonMetres) {
    if (!std::isfinite(newtonMetres) || newtonMetres < 0.0f) {
        Log::Error("PHYSICS",
                   "WheelCollider '{}': refused brake torque {} (needs a finite value >= 0)",
                   name(), newtonMetres);
        return;
    }
    brakeTorque_ = newtonMetres;
}

// Clamps only spin beyond rolling, in the rolling direction. At 10 m/s and radius 0.5 rolling is
// 20 rad/s: 30 becomes 20, 15 stays. On ground at rest both tests apply, so spin either way
// becomes 0.
void WheelCollider::RollWithGround() {
    if (!grounded_) return;
    const float rolling = groundSpeed_ / radius;
    if ((rolling >= 0.0f && omega_ > rolling) || (rolling <= 0.0f && omega_ < rolling))
        omega_ = rolling;
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                             int stepsAboveThreshold) {
    if (!std::isfinite(speedThreshold) || stepsBelowThreshold < 1 || stepsAboveThreshold < 1) {
        Log::Error("PHYSICS",
                   "WheelCollider '{}': refused sub-steps ({}, {}, {}); steps must be >= 1", name(),
                   speedThreshold, stepsBelowThreshold, stepsAboveThreshold);
        return;
    }
    // Without a body above it, the wheel configures just itself.
    std::vector<WheelCollider*> wheels{this};
    if (Rigidbody* rb = attachedRigidbody()) wheels = rb->GetComponentsInChildren<WheelCollider>();
    for (WheelCollider* w : wheels) {
        w->substepThreshold_ = speedThreshold;
        // Capped at 1000 so a huge argument cannot stall a step.
        w->substepsBelow_ = std::min(stepsBelowThreshold, 1000);
        w->substepsAbove_ = std::min(stepsAboveThreshold, 1000);
    }
}

float WheelCollider::rpm() const {
    return omega_ * 60.0f / (2.0f * Mathf::PI);
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    Transform* t = transform();
    Quaternion r = t->rotation();
    // Travel is subtracted along the rotated up axis in world metres, so object scale affects the
    // centre but not the travel.
    position = t->TransformPoint(center) - (r * Vector3::up()) * travel_;
    rotation = r * Quaternion::AngleAxis(spinAngle_ * Mathf::Rad2Deg, Vector3::right());
}

Quaternion WheelCollider::WorldRotation() const {
    return transform()->rotation() *
           Quaternion::AngleAxis(spinAngle_ * Mathf::Rad2Deg, Vector3::right());
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

}  // namespace engine
