#pragma once
// Easing functions: the shape of a tween's progress over its duration. Each
// maps t in [0, 1] to a fraction that is 0 at t = 0 and 1 at t = 1; Back and
// Elastic leave [0, 1] on the way (overshoot), the others stay inside it.
#include "engine/math/animation_curve.h"

namespace engine {

// clang-format off: one family of easings per line
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
// clang-format on

// The ease every tween gets unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the Back eases overshoot (about 10 %).
inline constexpr float kBackOvershoot = 1.70158f;

// The eased fraction at t; t is clamped to [0, 1], and the ends give exactly 0 and 1.
float Evaluate(Ease ease, float t);

// A curve used as an ease: t in [0, 1] spans the curve from its first to its
// last key, so a curve keyed from 0 to 1 is read at t itself. 0 without keys.
float EvaluateCurveEase(const AnimationCurve& curve, float t);

}  // namespace engine
