/*
 * Keeps keys sorted by finite, distinct times and samples the curve between them with cubic
 * Hermite blending. The constructor and both factories insert through AddKey, so Evaluate can rely
 * on that order and on segments longer than zero. Evaluate settles times at or beyond the end keys
 * first, then blends the two keys around the time.
 */
#include "engine/math/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

int AnimationCurve::AddKey(Keyframe key) {
    // A NaN time would break the ordering that the binary searches depend on.
    if (!std::isfinite(key.time)) return -1;
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) return -1;
    // Later keys move up by one, so indices handed out earlier can go stale: adding 1.5 to times
    // 0, 1, 2 returns 2.
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key after `time`; the segment is [right - 1, right].
    auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    // The end checks leave a time strictly inside, so right is neither the first key nor the end.
    // At an inner key's own time that key is k0 and s is 0.
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;
    float span = k1.time - k0.time;
    // Tangents are slopes per second; the Hermite basis works on s in [0, 1], so
    // they are scaled by the span of the segment.
    float m0 = k0.outTangent * span;
    float m1 = k1.inTangent * span;
    // An infinite slope would turn the blend into NaN; holding k0.value makes the step, which
    // jumps exactly at k1's time.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
    float s = (time - k0.time) / span;
    float s2 = s * s, s3 = s2 * s;
    // At s = 0.5 the weights are 0.5, 0.125, 0.5 and -0.125, so values 0 and 10 with flat tangents
    // give 5.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    if (t0 == t1) {
        c.AddKey(t0, v1);
        return c;
    }
    float slope = (v1 - v0) / (t1 - t0);
    // One slope on both sides makes the cubic a straight line; (0, 0) to (2, 10) uses 5.
    c.AddKey({t0, v0, slope, slope});
    c.AddKey({t1, v1, slope, slope});
    return c;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    AnimationCurve c;
    c.AddKey(t0, value);
    c.AddKey(t1, value);
    return c;
}

}  // namespace engine
