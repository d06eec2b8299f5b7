/*
 * Moves its object after a followed target and turns it towards a look-at target, then copies the
 * lens to a Camera on the same object. Each LateUpdate places the object first and aims second,
 * because the aim direction starts from the new position. The binding mode chooses the frame in
 * which the follow offset, the damping and the aim offset are measured. Either target may be null,
 * which skips its half of the work.
 */
#include "engine/render/follow_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace engine {

namespace {
// ln(100): after `dampTime` seconds 1 % of a gap is left.
constexpr float kLogResidual = 4.60517019f;

// The part of `gap` closed in `dt` seconds with damping time `dampTime`.
float Damp(float gap, float dampTime, float dt) {
    if (dampTime <= 0.0f) return gap;
    // Exponential decay makes the result independent of frame rate: with dampTime 1, a 0.5 s step
    // leaves 10 % of the gap, and two leave 1 %, as one 1 s step does.
    return gap * (1.0f - std::exp(-kLogResidual * dt / dampTime));
}

Quaternion Heading(Vector3 forward) {
    Vector3 flat{forward.x, 0.0f, forward.z};
    return flat.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(flat, Vector3::up())
                                       : Quaternion::identity();
}
}  // namespace

void FollowCamera::SetFollow(Transform* target) {
    follow_ = Ref<Transform>(target);
    if (target) assignedRotation_ = target->rotation();
    // The next LateUpdate jumps straight to the new target instead of gliding there.
    placed_ = false;
}

void FollowCamera::SetLookAt(Transform* target) {
    lookAt_ = Ref<Transform>(target);
    // Forgetting the old point and velocity keeps the jump between targets from being read as
    // motion.
    aimSeen_ = false;
    aimVelocity_ = {};
}

void FollowCamera::SetBindingMode(FollowBinding mode) {
    // Choosing this mode captures the target's present rotation, even if the mode was already set.
    if (mode == FollowBinding::LockToTargetOnAssign)
        if (Transform* t = follow_.get()) assignedRotation_ = t->rotation();
    binding_ = mode;
}

Quaternion FollowCamera::BindingRotation() const {
    Transform* t = follow_.get();
    if (!t) return Quaternion::identity();
    switch (binding_) {
        case FollowBinding::WorldSpace:
            return Quaternion::identity();
        case FollowBinding::LockToTarget:
            return t->rotation();
        case FollowBinding::LockToTargetWithWorldUp:
            return Heading(t->forward());
        case FollowBinding::LockToTargetNoRoll: {
            Vector3 f = t->forward();
            // Straight up or down has no heading to keep: fall back to the full rotation.
            if (std::fabs(Vector3::Dot(f, Vector3::up())) > 0.9999f) return t->rotation();
            return Quaternion::LookRotation(f, Vector3::up());
        }
        case FollowBinding::LockToTargetOnAssign:
            return assignedRotation_;
    }
    return Quaternion::identity();
}

Vector3 FollowCamera::DesiredPosition() const {
    Transform* t = follow_.get();
    if (!t) return transform()->position();
    return t->position() + BindingRotation() * followOffset;
}

void FollowCamera::LateUpdate() {
    float dt = Time::deltaTime();
    if (follow_.get()) {
        Vector3 desired = DesiredPosition();
        if (!placed_) {
            transform()->SetPosition(desired);
            placed_ = true;
        } else if (dt > 0.0f) {
            // Damp each axis of the binding's frame, so "behind the car" settles at its own pace.
            Quaternion frame = BindingRotation();
            // The gap is turned into the binding frame so each axis uses its own damping time, and
            // the step is turned back to world axes below.
            Vector3 gap = Quaternion::Inverse(frame) * (desired - transform()->position());
            Vector3 step{Damp(gap.x, damping.x, dt), Damp(gap.y, damping.y, dt),
                         Damp(gap.z, damping.z, dt)};
            transform()->SetPosition(transform()->position() + frame * step);
        }
    }
    Aim(dt);
    if (Camera* camera = GetComponent<Camera>()) {
        camera->fieldOfView = lens.fieldOfView;
        camera->nearClipPlane = lens.nearClipPlane;
        camera->farClipPlane = lens.farClipPlane;
    }
}

void FollowCamera::Aim(float dt) {
    Transform* aim = lookAt_.get();
    if (!aim) return;
    Vector3 point = aim->position();
    // A velocity needs an earlier sighting and elapsed time, so the first frame leaves it at zero.
    if (dt > 0.0f && aimSeen_) {
        Vector3 velocity = (point - lastAimPosition_) / dt;
        float keep =
            lookAheadSmoothing > 0.0f ? std::exp(-kLogResidual * dt / lookAheadSmoothing) : 0.0f;
        // Moves the smoothed velocity towards the measured one; with no smoothing time, keep is 0
        // and the measured value is taken whole.
        aimVelocity_ = velocity + (aimVelocity_ - velocity) * keep;
    }
    // While time stands still the remembered point is kept, so a move made meanwhile counts in the
    // next velocity.
    if (dt > 0.0f || !aimSeen_) {
        lastAimPosition_ = point;
        aimSeen_ = true;
    }
    // At 20 m/s, a look-ahead of 0.5 s aims 10 m in front of the target.
    if (lookAheadTime > 0.0f) point += aimVelocity_ * lookAheadTime;
    if (aimOffset.sqrMagnitude() > 0.0f) point += BindingRotation() * aimOffset;
    Vector3 direction = point - transform()->position();
    // Within 0.1 mm of the point there is no usable direction, so the rotation stays as it was.
    if (direction.sqrMagnitude() > 1e-8f)
        transform()->SetRotation(Quaternion::LookRotation(direction, Vector3::up()));
}

}  // namespace engine
