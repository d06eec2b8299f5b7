#pragma once
// Scalar helpers with the usual game-engine semantics (angles in degrees
// unless a name says radians, Lerp clamps its parameter, Round goes to even).
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// 0 when a == b, so callers never divide by zero.
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
inline float Abs(float v) {
    return std::fabs(v);
}
inline int Abs(int v) {
    return v < 0 ? -v : v;
}
inline float Min(float a, float b) {
    return a < b ? a : b;
}
inline float Max(float a, float b) {
    return a > b ? a : b;
}
inline int Min(int a, int b) {
    return a < b ? a : b;
}
inline int Max(int a, int b) {
    return a > b ? a : b;
}
// 1 for zero and positive values, as game code expects.
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
inline float Sqrt(float v) {
    return std::sqrt(v);
}
inline float Pow(float a, float b) {
    return std::pow(a, b);
}
inline float Sin(float r) {
    return std::sin(r);
}
inline float Cos(float r) {
    return std::cos(r);
}
inline float Floor(float v) {
    return std::floor(v);
}
inline float Ceil(float v) {
    return std::ceil(v);
}
// Halves round to the even neighbour (banker's rounding).
inline float Round(float v) {
    return std::nearbyint(v);
}
inline int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}
inline int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8.0f);
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// Shortest signed difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
// Critically damped spring towards target; velocity is carried by the caller.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);

}  // namespace engine::Mathf
