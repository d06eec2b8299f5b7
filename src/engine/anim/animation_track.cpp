/*
 * Keeps the keys of one property in time order and evaluates them at a given second. The
 * constructor sorts them, and Sample depends on that order for its clamping and binary search.
 * Apply passes the packed result to the setter. No position is remembered between calls, so times
 * may be asked for in any order.
 */
#include "engine/anim/animation_track.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

AnimationTrack::AnimationTrack(std::string property, int components, std::vector<Key> keys,
                               KeyInterpolation interpolation,
                               std::function<void(const Packed&)> write)
    : property_(std::move(property)),
      components_(components),
      keys_(std::move(keys)),
      interpolation_(interpolation),
      write_(std::move(write)) {
    if (keys_.empty())
        Log::Error("ANIM", "track '{}' has no keys; it will not animate anything", property_);
    // Stable, so keys with equal times keep their given order. Between the ends of the track such
    // a pair makes a jump: from that time on, the later one counts.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationTrack::Packed AnimationTrack::Sample(float seconds) const {
    if (keys_.empty()) return {};
    if (seconds <= keys_.front().time) return keys_.front().value;
    if (seconds >= keys_.back().time) return keys_.back().value;
    // The segment [k0, k1] holding `seconds`.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), seconds,
                                 [](float t, const Key& k) { return t < k.time; });
    // The clamps above leave a time strictly between the first and last key, so both neighbours
    // exist.
    const Key& k1 = *next;
    const Key& k0 = *(next - 1);
    float span = k1.time - k0.time;
    // Position within the segment from 0 to 1: at 1.5 s between keys at 1 s and 3 s it is 0.25.
    float s = span > 0.0f ? (seconds - k0.time) / span : 1.0f;
    Packed out{};
    for (int i = 0; i < components_; ++i) {
        switch (interpolation_) {
            case KeyInterpolation::Constant:
                out[i] = k0.value[i];
                break;
            case KeyInterpolation::Linear:
                out[i] = k0.value[i] + (k1.value[i] - k0.value[i]) * s;
                break;
            case KeyInterpolation::Curve: {
                float s2 = s * s, s3 = s2 * s;
                // Hermite weights; halfway they are 0.5, 0.125, 0.5 and -0.125. Tangents are
                // slopes per second, so they are multiplied by `span` to fit the 0 to 1 scale of
                // `s`.
                float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2,
                      h11 = s3 - s2;
                out[i] = h00 * k0.value[i] + h10 * span * k0.out[i] + h01 * k1.value[i] +
                         h11 * span * k1.in[i];
                break;
            }
        }
    }
    return out;
}

void AnimationTrack::Apply(float seconds) const {
    // An empty track leaves the property as it is instead of writing the zeros Sample would
    // return.
    if (!keys_.empty() && write_) write_(Sample(seconds));
}

}  // namespace engine
