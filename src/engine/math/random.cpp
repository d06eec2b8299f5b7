/*
 * Draws integers, floats, points and colours from one shared generator state. Each draw passes
 * through NextUInt and advances that state, so adding, removing or reordering calls changes what
 * later callers receive. Nothing locks the state, so draws must not overlap across threads.
 */
#include "engine/math/random.h"

#include <cmath>

namespace engine {

namespace {
Random::State g_state{{123456789u, 362436069u, 521288629u, 88675123u}};
}

void Random::InitState(uint32_t seed) {
    // Spread the seed over the four words with a Mersenne-style recurrence so
    // that nearby seeds give unrelated streams.
    uint32_t s = seed;
    for (uint32_t& w : g_state.s) {
        s = 1812433253u * (s ^ (s >> 30)) + 1u;
        w = s;
    }
    // An all-zero state would produce zeros forever.
    if ((g_state.s[0] | g_state.s[1] | g_state.s[2] | g_state.s[3]) == 0) g_state.s[0] = 1;
}

uint32_t Random::NextUInt() {
    uint32_t* s = g_state.s;
    uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ (t ^ (t >> 8));
    return s[3];
}

int Random::Range(int min, int max) {
    // An empty range returns without drawing, so the stream does not advance.
    if (max <= min) return min;
    // The difference can exceed an int, hence 64 bits. For Range(5, 8) the span is 3, and a draw
    // of 7 gives 5 + 1 = 6.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

float Random::value() {
    return static_cast<float>((NextUInt() & 0x7FFFFFu) / static_cast<double>(0x7FFFFFu));
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

Vector2 Random::insideUnitCircle() {
    float angle = value() * 2.0f * Mathf::PI;
    // Area grows with the square of the radius; the root spreads points evenly, turning 0.25 into
    // 0.5.
    float r = std::sqrt(value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

Vector3 Random::onUnitSphere() {
    // Equal slices of height cover equal areas of a sphere, so a uniform z gives even coverage.
    float z = Range(-1.0f, 1.0f);
    float angle = value() * 2.0f * Mathf::PI;
    float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::insideUnitSphere() {
    // Volume grows with the cube of the radius, hence the cube root.
    return onUnitSphere() * std::cbrt(value());
}

Color Random::ColorHSV(float hueMin, float hueMax, float satMin, float satMax, float valMin,
                       float valMax) {
    // Hue wraps in HSVToRGB, so 0.9 to 1.1 spans red.
    float h = Mathf::Lerp(hueMin, hueMax, value());
    float s = Mathf::Lerp(satMin, satMax, value());
    float v = Mathf::Lerp(valMin, valMax, value());
    return Color::HSVToRGB(h, s, v);
}

Random::State Random::state() {
    return g_state;
}
void Random::setState(State s) {
    g_state = s;
}

}  // namespace engine
