/*
 * A four-channel float colour passed by value, with named constants, arithmetic, blending and HSV
 * conversion. Nothing here clamps the channels, so sums and unclamped blends can leave the nominal
 * range and callers that need it must clamp. Lerp limits only its parameter and then shares the
 * arithmetic of LerpUnclamped.
 */
#pragma once
#include <cstdint>

#include "engine/math/mathf.h"

namespace engine {

// Linear RGBA in [0, 1] per channel.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // From 0–255 channels, as colours are often written.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        // Plain division with no gamma curve: 255 becomes exactly 1 and 128 about 0.502.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    // The operators treat alpha like the other channels, so white() + white() has alpha 2 and
    // scaling by 0.5 also halves the opacity.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Equal means within 1e-5 on each channel. This is not transitive, so it does not suit hashing
    // or sorting.
    bool operator==(Color o) const {
        return Mathf::Abs(r - o.r) < 1e-5f && Mathf::Abs(g - o.g) < 1e-5f &&
               Mathf::Abs(b - o.b) < 1e-5f && Mathf::Abs(a - o.a) < 1e-5f;
    }

    static Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // A t outside [0, 1] extrapolates: from 0 to 1 with t = 1.5 a channel reaches 1.5.
    static constexpr Color LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }
    // h, s, v in [0, 1].
    static Color HSVToRGB(float h, float s, float v);
    // Fills the three outputs on each path; black gives zero for all of them.
    static void RGBToHSV(Color c, float& h, float& s, float& v);
};

}  // namespace engine
