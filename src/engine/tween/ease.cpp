/*
 * Turns a tween's linear progress into its eased fraction. Evaluate settles both ends itself and
 * hands only values strictly between 0 and 1 to Interior, so the formulas there may be inexact at
 * the ends. Interior picks one formula per Ease and takes the power and bounce families from small
 * helpers, which get one half or direction by mirroring the other. EvaluateCurveEase is a separate
 * path that reads an AnimationCurve and does not force its ends to 0 and 1.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {

constexpr float kPi = Mathf::PI;

float OutBounce(float t) {
    // Four parabolic arcs, each lower than the last; n and d fix their heights.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    // n equals d * d, so the first arc reaches 1 at t = 1 / d. Each later arc is centred on its
    // own low point and meets its neighbours at 1: here, at t = 2 / d, 0.25 + 0.75 = 1.
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

// In-out of a power curve: the in half scaled into [0, 0.5], mirrored for the out half.
float InOutPower(float t, int n) {
    // With n = 2, t = 0.25 gives 0.5 * 0.25 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875; the
    // halves meet at 0.5.
    return t < 0.5f ? 0.5f * Power(2.0f * t, n) : 1.0f - 0.5f * Power(2.0f - 2.0f * t, n);
}

float OutPower(float t, int n) {
    return 1.0f - Power(1.0f - t, n);
}

float Interior(Ease ease, float t) {
    constexpr float c1 = kBackOvershoot;
    // The in-out variant overshoots by the same share on each half.
    constexpr float c2 = c1 * 1.525f;
    // The difference c3 - c1 = 1 is what makes InBack end on 1 and OutBack start from 0.
    constexpr float c3 = c1 + 1.0f;
    constexpr float c4 = 2.0f * kPi / 3.0f;  // elastic: one period in 0.3 of the duration
    constexpr float c5 = 2.0f * kPi / 4.5f;  // in-out elastic: period 0.45 per half
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return Power(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return Power(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return Power(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return Power(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
        case Ease::InCirc:
            // The circle formulas need t within [0, 1]; outside it the root's argument turns
            // negative and the result is NaN.
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f
                       ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                       : 0.5f * (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f);
        case Ease::InBack:
            // The squared term wins early on, so the value dips to about -0.1 near t = 0.42 before
            // it rises to 1.
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                float u = 2.0f * t;
                return 0.5f * (u * u * ((c2 + 1.0f) * u - c2));
            }
            float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((c2 + 1.0f) * u + c2) + 2.0f);
        }
        case Ease::InElastic:
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c4);
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * c4) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f
                       ? -0.5f * std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)
                       : 0.5f * std::exp2(10.0f - 20.0f * t) *
                                 std::sin((20.0f * t - 11.125f) * c5) +
                             1.0f;
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Reached only by a value that is no enumerator, which then eases linearly.
    return t;
}

}  // namespace

// The first test is written as a negation so that a NaN t answers 0 as well, instead of passing
// both comparisons and reaching Interior.
float Evaluate(Ease ease, float t) {
    // Several formulas only reach their ends approximately (Expo never does);
    // a finished tween must land exactly on its end value.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Interior(ease, t);
}

// Keys at 1 and 3 with t = 0.25 read the curve at 1.5. The length test must come first, since
// front() and back() need at least one key.
float EvaluateCurveEase(const AnimationCurve& curve, float t) {
    if (curve.length() == 0) return 0.0f;
    float first = curve.keys().front().time;
    float last = curve.keys().back().time;
    return curve.Evaluate(first + Mathf::Clamp01(t) * (last - first));
}

}  // namespace engine
