#pragma once
// Moves the camera it sits on after a target: each LateUpdate the camera
// heads for target + offset, the offset read in the binding's frame, with a
// damping time per axis of that frame, then turns to look at the aim target
// (ahead of it by its velocity × look-ahead time). Headless runs move the
// camera exactly as a drawn game would, so tests can read where it is.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class Transform;

// The frame the follow offset is expressed in.
enum class FollowBinding {
    WorldSpace,               // world axes
    LockToTarget,             // the target's full rotation
    LockToTargetWithWorldUp,  // the target's heading only (no pitch, no roll)
    LockToTargetNoRoll,       // the target's heading and pitch, never its roll
    LockToTargetOnAssign,     // the target's rotation when it was assigned or the mode chosen
};

class FollowCamera : public Behaviour {
  public:
    // The camera lens this rig applies to a Camera on the same object every frame.
    struct Lens {
        float fieldOfView = 60.0f;  // vertical, degrees
        float nearClipPlane = 0.3f;
        float farClipPlane = 1000.0f;
    };

    Vector3 followOffset{0.0f, 0.0f, -10.0f};  // metres, in the binding's frame
    // Seconds to close 99 % of a gap on each axis of the binding's frame; 0 is instant.
    Vector3 damping{1.0f, 1.0f, 1.0f};
    float lookAheadTime = 0.0f;       // seconds of the aim target's motion to look ahead; 0 = none
    float lookAheadSmoothing = 0.0f;  // seconds to settle the aim target's velocity estimate
    // Metres from the look-at target, in the binding's frame, of the point the camera aims
    // at: a framing that keeps the target off the centre of the picture.
    Vector3 aimOffset{0.0f, 0.0f, 0.0f};
    Lens lens;

    Transform* follow() const { return follow_.get(); }
    Transform* lookAt() const { return lookAt_.get(); }
    // A new follow target: the next LateUpdate places the camera at once, without damping.
    void SetFollow(Transform* target);
    void SetLookAt(Transform* target);
    FollowBinding bindingMode() const { return binding_; }
    // Choosing LockToTargetOnAssign keeps the target's rotation of this moment.
    void SetBindingMode(FollowBinding mode);
    // Places the camera on its target at the next LateUpdate, skipping damping once.
    void Snap() { placed_ = false; }

    // Where the camera heads for now: the follow target plus the offset in the binding's frame.
    Vector3 DesiredPosition() const;

  protected:
    void LateUpdate() override;

  private:
    Quaternion BindingRotation() const;
    void Aim(float dt);

    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    FollowBinding binding_ = FollowBinding::LockToTargetWithWorldUp;
    Quaternion assignedRotation_;
    bool placed_ = false;   // the camera has been put on its current target once
    bool aimSeen_ = false;  // lastAimPosition_ is from the current aim target
    Vector3 lastAimPosition_;
    Vector3 aimVelocity_;
};

}  // namespace engine
