/*
 * Builds tweens of a Transform on top of Tweens::To. Each public call turns away a null transform,
 * then takes one of two paths. On interpolates from the value its getter reads to the requested
 * end, while Oscillate runs a linear progress from 0 to 1 and adds a computed offset to an origin
 * it remembers. The lambdas hold the raw transform pointer, so both paths also set the transform
 * as the tween's target, which ties the tween's life to it.
 */
#include "engine/tween/tween_shortcuts.h"

#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/tween/tweens.h"

namespace engine::tweens {

namespace {

// An ended tween for a call that named no transform: the caller's setters still chain.
Tween* Refuse(const char* what) {
    Log::Error("TWEEN", "tweens::{}: the transform is null", what);
    // The getter and setter touch no object, so the tween can be registered like any other and
    // ended at once, leaving the caller a real pointer to chain on.
    Tween* inert = Tweens::To<float>([] { return 0.0f; }, [](float) {}, 0.0f, 0.0f);
    inert->Kill();
    return inert;
}

// T is named by the caller and picks the interpolation: per component for Vector3, along an arc
// for Quaternion. SetTarget must stay on every path through here, since the captured pointer is
// used without a check on each step.
template <class T, class Get, class Set>
Tween* On(Transform* transform, Get get, Set set, T to, float durationSeconds) {
    return Tweens::To<T>([transform, get] { return get(transform); },
                         [transform, set](T v) { set(transform, v); }, to, durationSeconds)
        ->SetTarget(transform);
}

// Decaying swings for the punches: 0 at both ends, `vibrato` swings between,
// swings opposite to the kick scaled by `elasticity`.
float Swing(float p, int vibrato, float elasticity) {
    // Each half wave of the sine is one swing, so `vibrato` counts swings to both sides. With
    // vibrato 10 and elasticity 0.5, p = 0.05 gives 1 * 0.95 = 0.95, and p = 0.15 gives -1 * 0.5 *
    // 0.85 = -0.425.
    float wave = std::sin(p * static_cast<float>(vibrato) * Mathf::PI);
    if (wave < 0.0f) wave *= elasticity;
    return wave * (1.0f - p);
}

// A progress tween from 0 to 1 that drives `apply`; the origin is read on the first step.
template <class Read, class Write, class Shape>
Tween* Oscillate(Transform* transform, float durationSeconds, Read read, Write write, Shape shape) {
    // The setter lambda is const and sits in a copyable std::function, so the origin lives behind
    // a shared pointer: the lambda can fill it in, and copies of the lambda see the same one.
    auto origin = std::make_shared<std::optional<Vector3>>();
    return Tweens::To<float>([] { return 0.0f; },
                             [transform, origin, read, write, shape](float p) {
                                 if (!*origin) *origin = read(transform);
                                 // Written from the origin, not from the current value, so offsets
                                 // never add up and a shape that ends at 0 lands exactly on the
                                 // origin. Other changes to the same property are overwritten
                                 // while this runs.
                                 write(transform, **origin + shape(p));
                             },
                             1.0f, durationSeconds)
        ->SetEase(Ease::Linear)
        ->SetTarget(transform);
}

Vector3 LocalPosition(Transform* t) {
    return t->localPosition();
}
void SetLocalPosition(Transform* t, Vector3 v) {
    t->SetLocalPosition(v);
}
Vector3 LocalScale(Transform* t) {
    return t->localScale();
}
void SetLocalScale(Transform* t, Vector3 v) {
    t->SetLocalScale(v);
}

}  // namespace

Tween* Move(Transform* transform, Vector3 to, float durationSeconds) {
    if (!transform) return Refuse("Move");
    return On<Vector3>(
        transform, [](Transform* t) { return t->position(); },
        [](Transform* t, Vector3 v) { t->SetPosition(v); }, to, durationSeconds);
}

Tween* LocalMove(Transform* transform, Vector3 to, float durationSeconds) {
    if (!transform) return Refuse("LocalMove");
    // The plain functions serve here and in the punches and shakes, so both read and write the
    // same local property.
    return On<Vector3>(transform, LocalPosition, SetLocalPosition, to, durationSeconds);
}

namespace {
// `axis` indexes the vector: 0 is x, 1 is y, 2 is z. `what` is the public name to report when the
// transform is null.
Tween* MoveAxis(const char* what, Transform* transform, int axis, float to, float durationSeconds) {
    if (!transform) return Refuse(what);
    return On<float>(
        transform, [axis](Transform* t) { return t->position()[axis]; },
        [axis](Transform* t, float v) {
            // Reads the whole position again on each step and replaces one component, so a MoveX
            // and a MoveY can run on the same transform together without undoing each other.
            Vector3 p = t->position();
            p[axis] = v;
            t->SetPosition(p);
        },
        to, durationSeconds);
}
}  // namespace

Tween* MoveX(Transform* transform, float to, float durationSeconds) {
    return MoveAxis("MoveX", transform, 0, to, durationSeconds);
}
Tween* MoveY(Transform* transform, float to, float durationSeconds) {
    return MoveAxis("MoveY", transform, 1, to, durationSeconds);
}
Tween* MoveZ(Transform* transform, float to, float durationSeconds) {
    return MoveAxis("MoveZ", transform, 2, to, durationSeconds);
}

Tween* Rotate(Transform* transform, Vector3 eulerDegrees, float durationSeconds) {
    if (!transform) return Refuse("Rotate");
    // Interpolates the three angles as plain numbers, so a turn from 350 to 10 degrees goes back
    // through 340 degrees rather than forward through 20. The Quaternion overload takes the short
    // way.
    return On<Vector3>(
        transform, [](Transform* t) { return t->eulerAngles(); },
        [](Transform* t, Vector3 e) { t->SetEulerAngles(e); }, eulerDegrees, durationSeconds);
}

Tween* Rotate(Transform* transform, Quaternion to, float durationSeconds) {
    if (!transform) return Refuse("Rotate");
    return On<Quaternion>(
        transform, [](Transform* t) { return t->rotation(); },
        [](Transform* t, Quaternion q) { t->SetRotation(q); }, to, durationSeconds);
}

Tween* LocalRotate(Transform* transform, Vector3 eulerDegrees, float durationSeconds) {
    if (!transform) return Refuse("LocalRotate");
    return On<Vector3>(
        transform, [](Transform* t) { return t->localEulerAngles(); },
        [](Transform* t, Vector3 e) { t->SetLocalEulerAngles(e); }, eulerDegrees, durationSeconds);
}

Tween* LocalRotate(Transform* transform, Quaternion to, float durationSeconds) {
    if (!transform) return Refuse("LocalRotate");
    return On<Quaternion>(
        transform, [](Transform* t) { return t->localRotation(); },
        [](Transform* t, Quaternion q) { t->SetLocalRotation(q); }, to, durationSeconds);
}

Tween* Scale(Transform* transform, Vector3 to, float durationSeconds) {
    if (!transform) return Refuse("Scale");
    return On<Vector3>(transform, LocalScale, SetLocalScale, to, durationSeconds);
}

Tween* Scale(Transform* transform, float to, float durationSeconds) {
    // The null check is left to the Vector3 overload, which reports it under the same name.
    return Scale(transform, Vector3{to, to, to}, durationSeconds);
}

Tween* PunchPosition(Transform* transform, Vector3 punch, float durationSeconds, int vibrato,
                     float elasticity) {
    if (!transform) return Refuse("PunchPosition");
    // Clamped so a back swing is never larger than a forward one at the same progress; at 0 the
    // back swings vanish and the value rests at the origin during them.
    float e = Mathf::Clamp01(elasticity);
    return Oscillate(transform, durationSeconds, LocalPosition, SetLocalPosition,
                     [punch, vibrato, e](float p) { return punch * Swing(p, vibrato, e); });
}

Tween* PunchScale(Transform* transform, Vector3 punch, float durationSeconds, int vibrato,
                  float elasticity) {
    if (!transform) return Refuse("PunchScale");
    // Same limits as in PunchPosition. The kick is added to the starting scale, not multiplied: a
    // punch of 0.2 on a scale of 1 peaks a little under 1.2.
    float e = Mathf::Clamp01(elasticity);
    return Oscillate(transform, durationSeconds, LocalScale, SetLocalScale,
                     [punch, vibrato, e](float p) { return punch * Swing(p, vibrato, e); });
}

Tween* ShakePosition(Transform* transform, float durationSeconds, Vector3 strength, int vibrato) {
    if (!transform) return Refuse("ShakePosition");
    // Jolt k of the shake is a fixed pseudo-random direction, blended into the
    // next one; the amplitude fades linearly to zero at the end.
    int jolts =
        std::max(1, static_cast<int>(std::ceil(durationSeconds * static_cast<float>(vibrato))));
    // Seeding from the instance id gives each shake of one object the same path and needs no
    // stored generator state. The unsigned multiplication wraps, which is well defined.
    uint32_t seed = static_cast<uint32_t>(transform->GetInstanceID() * 2654435761u);
    auto direction = [seed](int k) {
        // Mixes the bits by shifts and wrapping multiplications, so neighbouring inputs give
        // unrelated outputs, then maps the 32-bit range onto -1 to 1.
        auto hash = [](uint32_t x) {
            x ^= x >> 16;
            x *= 0x7feb352du;
            x ^= x >> 15;
            x *= 0x846ca68bu;
            x ^= x >> 16;
            return static_cast<float>(x) / 4294967295.0f * 2.0f - 1.0f;
        };
        // Three consecutive inputs per jolt, one for each axis: jolt 0 uses seed to seed + 2 and
        // jolt 1 starts at seed + 3, so no two neighbouring jolts share a value.
        uint32_t base = seed + static_cast<uint32_t>(k) * 3u;
        return Vector3{hash(base), hash(base + 1u), hash(base + 2u)};
    };
    return Oscillate(transform, durationSeconds, LocalPosition, SetLocalPosition,
                     [strength, jolts, direction](float p) {
                         float x = p * static_cast<float>(jolts);
                         // At p = 1, x equals `jolts`; the clamp keeps k on the last jolt with f =
                         // 1. With 5 jolts, p = 0.5 gives x = 2.5, so k = 2 and f = 0.5, halfway
                         // between directions 2 and 3 at half amplitude.
                         int k = std::min(static_cast<int>(x), jolts - 1);
                         float f = x - static_cast<float>(k);
                         Vector3 d = Vector3::LerpUnclamped(direction(k), direction(k + 1), f);
                         return Vector3::Scale(d, strength) * (1.0f - p);
                     });
}

}  // namespace engine::tweens
