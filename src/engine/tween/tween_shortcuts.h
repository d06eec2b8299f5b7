#pragma once
// Tweens of a Transform. Each sets the transform as its target, so it ends
// when the object is destroyed, and Tweens::Kill(transform) or
// Tweens::Kill(gameObject) ends it. A null transform is an error that returns
// an inert, ended tween so the caller's chain of setters still runs.
//
// Other components get their shortcuts the same way, next to the component,
// in this namespace: To() over the component's getter and setter, then
// SetTarget(component).
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween.h"

namespace engine::tweens {

// World position to `to`.
Tween* Move(Transform* transform, Vector3 to, float durationSeconds);
// Local position to `to`.
Tween* LocalMove(Transform* transform, Vector3 to, float durationSeconds);
// One axis of the world position; the other two are left to whatever else moves them.
Tween* MoveX(Transform* transform, float to, float durationSeconds);
Tween* MoveY(Transform* transform, float to, float durationSeconds);
Tween* MoveZ(Transform* transform, float to, float durationSeconds);

// World rotation to Euler angles in degrees, each angle interpolated from the
// current one: turns beyond 360 degrees (a relative spin of 360 turns once).
Tween* Rotate(Transform* transform, Vector3 eulerDegrees, float durationSeconds);
// World rotation to `to` along the shortest arc.
Tween* Rotate(Transform* transform, Quaternion to, float durationSeconds);
// The same two for the local rotation.
Tween* LocalRotate(Transform* transform, Vector3 eulerDegrees, float durationSeconds);
Tween* LocalRotate(Transform* transform, Quaternion to, float durationSeconds);

// Local scale to `to`, or to `to` on every axis.
Tween* Scale(Transform* transform, Vector3 to, float durationSeconds);
Tween* Scale(Transform* transform, float to, float durationSeconds);

// A kick of the local position (or scale) by `punch` that swings back and
// settles where it started: `vibrato` swings over the duration, each swing
// back reaching `elasticity` (0..1) of the way past the start.
Tween* PunchPosition(Transform* transform, Vector3 punch, float durationSeconds, int vibrato = 10,
                     float elasticity = 1.0f);
Tween* PunchScale(Transform* transform, Vector3 punch, float durationSeconds, int vibrato = 10,
                  float elasticity = 1.0f);
// Random jolts of the local position up to `strength` per axis, fading out and
// ending where it started; `vibrato` jolts per second. Uses its own generator,
// so shaking never changes the game's random sequence.
Tween* ShakePosition(Transform* transform, float durationSeconds, Vector3 strength,
                     int vibrato = 10);

}  // namespace engine::tweens
