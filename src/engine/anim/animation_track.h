#pragma once
// One animated property of an animator state: keys (time, value) and the
// setter that writes the value into the property, for floats, 2D and 3D
// vectors and colours.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

enum class KeyInterpolation {
    Linear,    // straight lines between keys
    Constant,  // each key's value holds until the next key
    Curve,     // cubic Hermite through the keys with their tangents
};

template <class T>
struct TrackKey {
    float time = 0.0f;  // seconds into the state
    T value{};
    T inTangent{};   // slope arriving at the key, value units per second (Curve only)
    T outTangent{};  // slope leaving the key
};

// How a value type is packed into the track's four floats.
template <class T>
struct TrackValue;
template <>
struct TrackValue<float> {
    static constexpr int kSize = 1;
    static std::array<float, 4> Pack(float v) { return {v, 0, 0, 0}; }
    static float Unpack(const std::array<float, 4>& a) { return a[0]; }
};
template <>
struct TrackValue<Vector2> {
    static constexpr int kSize = 2;
    static std::array<float, 4> Pack(Vector2 v) { return {v.x, v.y, 0, 0}; }
    static Vector2 Unpack(const std::array<float, 4>& a) { return {a[0], a[1]}; }
};
template <>
struct TrackValue<Vector3> {
    static constexpr int kSize = 3;
    static std::array<float, 4> Pack(Vector3 v) { return {v.x, v.y, v.z, 0}; }
    static Vector3 Unpack(const std::array<float, 4>& a) { return {a[0], a[1], a[2]}; }
};
template <>
struct TrackValue<Color> {
    static constexpr int kSize = 4;
    static std::array<float, 4> Pack(Color c) { return {c.r, c.g, c.b, c.a}; }
    static Color Unpack(const std::array<float, 4>& a) { return {a[0], a[1], a[2], a[3]}; }
};

class AnimationTrack {
  public:
    using Packed = std::array<float, 4>;

    // A track of `property` (a name for logs and the debug panel) written through `setter`.
    // Keys are sorted by time; an empty key list logs an error and the track does nothing.
    template <class T>
    static AnimationTrack Of(std::string property, std::function<void(T)> setter,
                             std::vector<TrackKey<T>> keys,
                             KeyInterpolation interpolation = KeyInterpolation::Linear) {
        std::vector<Key> packed;
        for (const auto& k : keys)
            packed.push_back({k.time, TrackValue<T>::Pack(k.value),
                              TrackValue<T>::Pack(k.inTangent), TrackValue<T>::Pack(k.outTangent)});
        auto write = [s = std::move(setter)](const Packed& v) {
            if (s) s(TrackValue<T>::Unpack(v));
        };
        return AnimationTrack(std::move(property), TrackValue<T>::kSize, std::move(packed),
                              interpolation, std::move(write));
    }

    const std::string& property() const { return property_; }
    int components() const { return components_; }
    bool empty() const { return keys_.empty(); }
    // Time of the last key, 0 when empty.
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    // The value at `seconds` (clamped to the first and last keys), packed.
    Packed Sample(float seconds) const;
    // Writes the value at `seconds` into the property.
    void Apply(float seconds) const;

  private:
    struct Key {
        float time;
        Packed value, in, out;
    };
    AnimationTrack(std::string property, int components, std::vector<Key> keys,
                   KeyInterpolation interpolation, std::function<void(const Packed&)> write);

    std::string property_;
    int components_ = 1;
    std::vector<Key> keys_;
    KeyInterpolation interpolation_ = KeyInterpolation::Linear;
    std::function<void(const Packed&)> write_;
};

}  // namespace engine
