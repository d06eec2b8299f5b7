#pragma once
// A wheel on a ray-cast suspension, simulated by the physics world as part
// of the Rigidbody above it. The wheel centre sits at `center` (object space)
// with the suspension fully compressed and `suspensionDistance` lower with it
// fully extended; the suspension runs along the object's down axis and the
// wheel rolls about its right axis. It collides only through its ray.
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/wheel_friction_curve.h"

namespace engine {

// Spring and damper of the suspension.
struct JointSpring {
    float spring = 35000.0f;  // N/m
    float damper = 4500.0f;   // N·s/m
    // Where the suspension rests under the body's weight: 0 fully extended,
    // 1 fully compressed.
    float targetPosition = 0.5f;
};

// The wheel's contact with the ground during the last step.
struct WheelHit {
    Vector3 point;              // m, world
    Vector3 normal;             // unit, ground normal
    Vector3 forwardDir;         // unit, rolling direction in the ground plane
    Vector3 sidewaysDir;        // unit, to the wheel's right in the ground plane
    float force = 0.0f;         // N, suspension load
    float forwardSlip = 0.0f;   // slip ratio, positive while the wheel spins faster than it rolls
    float sidewaysSlip = 0.0f;  // rad, slip angle, positive when sliding to the right
    Collider* collider = nullptr;
};

class WheelCollider final : public Collider {
  public:
    // ---- settings, read every step ----
    Vector3 center{};                 // m, object space
    float radius = 0.5f;              // m
    float mass = 20.0f;               // kg, sets the wheel's inertia (a disc)
    float suspensionDistance = 0.3f;  // m
    float wheelDampingRate = 0.25f;   // N·m·s/rad, bearing drag on the spin
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    // ---- inputs; NaN or infinite values are refused with an error ----
    float motorTorque() const { return motorTorque_; }
    void SetMotorTorque(float newtonMetres);  // positive drives forwards
    float brakeTorque() const { return brakeTorque_; }
    void SetBrakeTorque(float newtonMetres);  // >= 0
    // A drive let go: the spin the wheel has past rolling over the ground it
    // touched in the last step is dropped, as a released engine takes it back,
    // so it cannot push the body on. Nothing while airborne, nor for a wheel
    // that turns slower than it rolls.
    void RollWithGround();

    // Sub-steps of the wheel simulation in each physics step: stepsBelow while
    // the body is slower than speedThreshold (m/s), stepsAbove otherwise.
    // Applies to every wheel of the same body.
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                  int stepsAboveThreshold);

    // ---- state after the last step ----
    float rpm() const;                                // revolutions per minute, signed
    float angularVelocity() const { return omega_; }  // rad/s
    bool isGrounded() const { return grounded_; }
    // The body's share this wheel carries (kg).
    float sprungMass() const { return sprungMass_; }
    // Wheel centre and rotation (the object's rotation turned by the wheel's
    // spin), placed from the wheel's Transform so it matches an interpolated body.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // The rotation of GetWorldPose alone, for callers that turn the wheel model
    // but leave it where it is.
    Quaternion WorldRotation() const;
    // False while airborne.
    bool GetGroundHit(WheelHit& hit) const;

  private:
    friend class PhysicsWorld;
    float motorTorque_ = 0.0f;       // N·m
    float brakeTorque_ = 0.0f;       // N·m
    float substepThreshold_ = 5.0f;  // m/s
    int substepsBelow_ = 3;
    int substepsAbove_ = 1;

    float omega_ = 0.0f;  // rad/s
    float groundSpeed_ =
        0.0f;                 // m/s, contact velocity along the rolling direction in the last step
    float spinAngle_ = 0.0f;  // rad, in [0, 2π)
    float travel_ = 0.0f;     // m below `center`, in [0, suspensionDistance]
    float sprungMass_ = 0.0f;
    bool grounded_ = false;
    bool reportedBadSettings_ = false;
    WheelHit hit_;
};

}  // namespace engine
