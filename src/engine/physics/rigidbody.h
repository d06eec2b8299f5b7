#pragma once
// A body moved by the simulation: its colliders (on its object and below)
// form its shape; the physics world writes its Transform after every step and
// takes a change game code makes to that Transform as a teleport.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

struct BodyHandle;
class PhysicsWorld;

enum class ForceMode {
    Force,           // N, applied over the next step, scaled by 1/mass
    Acceleration,    // m/s², applied over the next step, mass ignored
    Impulse,         // N·s, applied at once at the next step, scaled by 1/mass
    VelocityChange,  // m/s, applied at once at the next step, mass ignored
};

// Continuous modes sweep the body's motion (no tunnelling through thin
// colliders) and add speculative contacts; they share one implementation.
enum class CollisionDetectionMode {
    Discrete,
    Continuous,
    ContinuousDynamic,
    ContinuousSpeculative
};

enum class RigidbodyInterpolation { None, Interpolate };

// Degrees of freedom the simulation may not change; positions and rotations
// are frozen about world axes.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) ==
           static_cast<uint32_t>(flag);
}

// Every setter refuses a NaN or infinite value with an error line naming the
// object and the value; the body then keeps its last valid state.
class Rigidbody final : public Component {
  public:
    ~Rigidbody() override;

    // ---- settings ----
    float mass() const { return mass_; }
    void SetMass(float kg);  // > 0
    // Linear drag k (1/s): each step the velocity is scaled by 1 / (1 + k·dt).
    float drag() const { return drag_; }
    void SetDrag(float perSecond);
    // The same rule for the angular velocity.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radPerSecond);
    // Fastest the solver may push the body out of an overlap (m/s).
    float maxDepenetrationVelocity() const { return maxDepenetrationVelocity_; }
    void SetMaxDepenetrationVelocity(float metresPerSecond);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // A kinematic body moves only when game code moves its Transform; its
    // velocity is then that motion over the step, so it pushes dynamic bodies,
    // and it reports contacts and triggers like any body.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    // Interpolate: between steps the Transform shows the pose blended from the
    // last two steps, for smooth motion at frame rates above the step rate.
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    // Object space (m). Until set it is the volume centre of the solid colliders.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // ---- state ----
    Vector3 velocity() const { return velocity_; }  // m/s, of the centre of mass
    void SetVelocity(Vector3 metresPerSecond);
    Vector3 angularVelocity() const { return angularVelocity_; }  // rad/s, world axes
    void SetAngularVelocity(Vector3 radPerSecond);
    // Velocity (m/s) of a world point moving with the body.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    // The simulated pose of the object (the Transform may show an interpolated one).
    Vector3 position() const { return position_; }
    Quaternion rotation() const { return rotation_; }
    // Teleports, also for a kinematic body: no velocity is implied by the jump.
    void SetPosition(Vector3 worldPosition);
    void SetRotation(Quaternion worldRotation);

    // Forces act at the next physics step.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque,
                   ForceMode mode = ForceMode::Force);  // N·m (or N·m·s, rad/s², rad/s)
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    bool CheckFinite(const char* what, Vector3 v) const;
    bool CheckFinite(const char* what, float v) const;
    void MarkModeDirty();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    float maxDepenetrationVelocity_ = Mathf::Infinity;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool autoCenterOfMass_ = true;
    bool teleported_ = false;  // SetPosition/SetRotation since the last sync
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vector3 centerOfMass_{};

    // Mirror of the simulated state, refreshed after every step.
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    Vector3 position_{};
    Quaternion rotation_{};

    // Accumulated until the next step, world axes.
    Vector3 pendingForce_{};                  // N
    Vector3 pendingAcceleration_{};           // m/s²
    Vector3 pendingImpulse_{};                // N·s
    Vector3 pendingVelocityChange_{};         // m/s
    Vector3 pendingTorque_{};                 // N·m
    Vector3 pendingAngularAcceleration_{};    // rad/s²
    Vector3 pendingAngularImpulse_{};         // N·m·s
    Vector3 pendingAngularVelocityChange_{};  // rad/s

    BodyHandle* handle_ = nullptr;  // owned by the PhysicsWorld while registered
};

}  // namespace engine
