#pragma once
// Internal to the tween library: the tween of one value through a getter and
// a setter. Game code makes these with Tweens::To.
#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween.h"

namespace engine {

// The value types a tween can animate.
template <class T>
inline constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
    std::is_same_v<T, Vector3> || std::is_same_v<T, Color> || std::is_same_v<T, Quaternion>;

namespace tween_values {

// a at e = 0 and b at e = 1 exactly (e may leave [0, 1] for overshooting eases).
template <class T>
T Interpolate(const T& a, const T& b, double e) {
    if (e == 1.0) return b;
    float f = static_cast<float>(e);
    return a * (1.0f - f) + b * f;
}
// Integers follow the real-valued path and are rounded.
inline int Interpolate(int a, int b, double e) {
    if (e == 1.0) return b;
    return Mathf::RoundToInt(static_cast<float>(a + (static_cast<double>(b) - a) * e));
}
// Rotations take the shortest arc.
inline Quaternion Interpolate(Quaternion a, Quaternion b, double e) {
    if (e == 1.0) return b;
    return Quaternion::SlerpUnclamped(a, b, static_cast<float>(e));
}

// The change from a to b, and a moved by `count` such changes (relative and
// incremental tweens). Rotations compose: a change is applied in the local frame.
template <class T>
T Change(const T& a, const T& b) {
    return b - a;
}
template <class T>
T Offset(const T& a, const T& change, int count) {
    return a + change * static_cast<float>(count);
}
inline int Offset(int a, int change, int count) {
    return a + change * count;
}
inline Quaternion Change(Quaternion a, Quaternion b) {
    return (Quaternion::Inverse(a) * b).normalized();
}
inline Quaternion Offset(Quaternion a, Quaternion change, int count) {
    // change^count through angle and axis, so endless incremental spins stay cheap.
    if (change.w < 0.0f) change = {-change.x, -change.y, -change.z, -change.w};
    float halfAngle = std::acos(Mathf::Clamp(change.w, -1.0f, 1.0f));
    float s = std::sin(halfAngle);
    if (s < 1e-7f) return a;
    Vector3 axis{change.x / s, change.y / s, change.z / s};
    return (a * Quaternion::AngleAxis(2.0f * halfAngle * Mathf::Rad2Deg * static_cast<float>(count),
                                      axis))
        .normalized();
}
template <class T>
T Add(const T& a, const T& offset) {
    return a + offset;
}
inline Quaternion Add(Quaternion a, Quaternion offset) {
    return (a * offset).normalized();
}

}  // namespace tween_values

template <class T>
class ValueTween final : public Tween {
    static_assert(kTweenable<T>,
                  "a tween animates float, int, Vector2, Vector3, Color or Quaternion");

  public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end,
               double durationSeconds)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {
        duration_ = durationSeconds;
    }

  private:
    void Startup() override {
        if (!fromSet_) {
            from_ = getter_();
            to_ = relative_ ? tween_values::Add(from_, end_) : end_;
        }
        change_ = tween_values::Change(from_, to_);
    }

    void Render(int leg, double e) override {
        if (loopType_ == LoopType::Incremental && leg > 0) {
            setter_(tween_values::Interpolate(tween_values::Offset(from_, change_, leg),
                                              tween_values::Offset(to_, change_, leg), e));
            return;
        }
        setter_(tween_values::Interpolate(from_, to_, e));
    }

    bool MakeFrom() override {
        T current = getter_();
        from_ = relative_ ? tween_values::Add(current, end_) : end_;
        to_ = current;
        fromSet_ = true;
        setter_(from_);
        return true;
    }

    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T end_;
    T from_{};
    T to_{};
    T change_{};
    bool fromSet_ = false;
};

}  // namespace engine
