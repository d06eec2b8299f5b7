#pragma once
#include <initializer_list>
#include <vector>

namespace engine {

// One key of an AnimationCurve. Tangents are slopes (value per second of curve
// time); an infinite tangent makes the segment a step that holds the left value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key from the left
    float outTangent = 0.0f;  // slope leaving the key to the right
};

// A scalar function of time given by keys: cubic Hermite between neighbouring
// keys, the first and last values held outside the keys.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys in any order; two keys at the same time keep the first.
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // Inserts in time order; returns the key's index, or -1 (nothing added) when a
    // key at that time exists already or the time is not finite.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

    // Sorted by time, no two at the same time.
    const std::vector<Keyframe>& keys() const { return keys_; }
    // Number of keys.
    int length() const { return static_cast<int>(keys_.size()); }

    // The curve at `time`: 0 without keys, the end values outside the keys.
    float Evaluate(float time) const;

    // A straight line from (t0, v0) to (t1, v1); one key holding v1 when t0 == t1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // The value `value` from t0 to t1 (and beyond, as every curve holds its ends).
    static AnimationCurve Constant(float t0, float t1, float value);

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
