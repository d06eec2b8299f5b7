/*
 * Checks the easing functions, which map progress t from 0..1 to an eased value, and the variant
 * that reads an AnimationCurve instead. Some tests compare single values worked out by hand;
 * others run through the enum or the family table and check properties such as exact ends, mirror
 * symmetry, range and steady rise. The tests share no mutable state and need no World.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace {

// Relies on InOutBounce being the last enumerator and on the values running from 0 without gaps.
// An ease added after it would be left out of the loops below.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

std::string Name(Ease e) {
    return "ease #" + std::to_string(static_cast<int>(e));
}

TEST(EaseTest, KnownValues) {
    struct Row {
        Ease ease;
        float t, expected;
    };
    const float pi = 3.14159265f;
    // Expected values follow from the usual formulas. For example, OutQuad at 0.5 is 1 - 0.5 * 0.5
    // = 0.75, InExpo is 2^(10 * (0.5 - 1)) = 1/32, and InBounce is 1 - 0.765625 = 0.234375.
    const Row rows[] = {
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 1.0f - 0.03125f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(pi / 4)},
        {Ease::OutSine, 1.0f / 3, 0.5f},
        {Ease::InExpo, 0.5f, 1.0f / 32},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, (kBackOvershoot + 1) / 8 - kBackOvershoot / 4},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(Evaluate(r.ease, r.t), r.expected, 1e-5f) << Name(r.ease) << " at " << r.t;
}

TEST(EaseTest, EveryEaseStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        // Compared without tolerance, so that a finished tween lands on its target. The plain
        // InExpo formula gives 2^-10 at t = 0, not 0, so the ends cannot be left to the formulas.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << Name(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << Name(e);
        // Outside [0, 1] the ends hold.
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << Name(e);
        EXPECT_EQ(Evaluate(e, 7.0f), 1.0f) << Name(e);
    }
}

// Each family as {In, Out, InOut}: Out mirrors In, InOut is In then Out at half size.
const Ease kFamilies[][3] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

TEST(EaseTest, OutMirrorsInAndInOutJoinsThemAtTheMiddle) {
    for (const auto& f : kFamilies) {
        EXPECT_NEAR(Evaluate(f[2], 0.5f), 0.5f, 1e-5f) << Name(f[2]);
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            // Out is In turned by half a turn: OutQuad(0.25) = 1 - 0.75 * 0.75 = 0.4375.
            EXPECT_NEAR(Evaluate(f[1], t), 1.0f - Evaluate(f[0], 1.0f - t), 1e-4f)
                << Name(f[1]) << " at " << t;
            // InOut is symmetric about its midpoint: InOutQuad gives 0.125 at 0.25 and 0.875 at
            // 0.75.
            EXPECT_NEAR(Evaluate(f[2], 1.0f - t), 1.0f - Evaluate(f[2], t), 1e-4f)
                << Name(f[2]) << " at " << t;
        }
    }
    // Sine to Circ: the first half of in-out is the in curve at half size (Back
    // and Elastic retune their overshoot for the halves, Bounce is built this way).
    for (int i = 0; i < 7; ++i) {
        // The seven families are the leading rows of kFamilies, so the row order matters. For Quad
        // at t = 0.25, InOut gives 0.125, which is half of InQuad(0.5) = 0.25.
        for (float t = 0.05f; t < 0.5f; t += 0.05f) {
            EXPECT_NEAR(Evaluate(kFamilies[i][2], t), 0.5f * Evaluate(kFamilies[i][0], 2 * t),
                        1e-4f)
                << Name(kFamilies[i][2]) << " at " << t;
        }
    }
}

TEST(EaseTest, OnlyBackAndElasticLeaveTheUnitRangeAndTheRestRiseSteadily) {
    auto overshoots = [](Ease e) {
        return e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack ||
               e == Ease::InElastic || e == Ease::OutElastic || e == Ease::InOutElastic;
    };
    auto bounces = [](Ease e) {
        return e == Ease::InBounce || e == Ease::OutBounce || e == Ease::InOutBounce;
    };
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        // Starting at 0 and 1 means lo and hi move only when a value leaves the unit range.
        float lo = 0, hi = 1, previous = 0;
        bool monotonic = true;
        for (int k = 1; k <= 200; ++k) {
            float v = Evaluate(e, k / 200.0f);
            lo = std::fmin(lo, v);
            hi = std::fmax(hi, v);
            // The small allowance keeps float rounding on flat stretches from counting as a fall.
            monotonic = monotonic && v >= previous - 1e-6f;
            previous = v;
        }
        if (overshoots(e)) {
            // One side is enough: an In curve dips below 0 and an Out curve passes 1. It must
            // leave by more than 0.01, so rounding cannot pass for an overshoot.
            EXPECT_TRUE(lo < -0.01f || hi > 1.01f) << Name(e);
        } else {
            EXPECT_GE(lo, 0.0f) << Name(e);
            EXPECT_LE(hi, 1.0f) << Name(e);
            // A bounce stays within 0..1 but falls back between its arcs, so a steady rise is not
            // asked of it.
            if (!bounces(e)) {
                EXPECT_TRUE(monotonic) << Name(e);
            }
        }
    }
    float peak = 0;
    for (int k = 0; k <= 100; ++k) peak = std::fmax(peak, Evaluate(Ease::OutBack, k / 100.0f));
    EXPECT_NEAR(peak, 1.1f, 0.005f);  // the usual 10 % overshoot
}

TEST(EaseTest, BounceArcsMeetAtTheTopWithoutJumps) {
    // The arcs meet at t = 1/2.75, 2/2.75 and 2.5/2.75, where the value is 1. The steepest side
    // falls by about 5.5 * 0.0001 = 0.00055 over the step, well within the 0.002 allowed.
    for (float joint : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f}) {
        EXPECT_NEAR(Evaluate(Ease::OutBounce, joint - 1e-4f),
                    Evaluate(Ease::OutBounce, joint + 1e-4f), 2e-3f)
            << "joint " << joint;
        EXPECT_NEAR(Evaluate(Ease::OutBounce, joint), 1.0f, 1e-5f) << "joint " << joint;
    }
}

TEST(EaseTest, ACurveEaseSpansTheCurveFromFirstToLastKey) {
    AnimationCurve unit = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(EvaluateCurveEase(unit, 0.25f), 0.25f, 1e-6f);
    // Keyed over 2..6 s: t = 0.5 reads the curve at 4 s.
    AnimationCurve wide{{2.0f, 0.0f}, {4.0f, 2.0f}, {6.0f, 1.0f}};
    // The curve's own value comes back unscaled, so 2 is a valid result although the last key is
    // 1.
    EXPECT_NEAR(EvaluateCurveEase(wide, 0.5f), 2.0f, 1e-6f);
    EXPECT_NEAR(EvaluateCurveEase(wide, 1.0f), 1.0f, 1e-6f);
    // Progress beyond 1 holds the last key's value, and a curve without keys gives 0.
    EXPECT_NEAR(EvaluateCurveEase(wide, 3.0f), 1.0f, 1e-6f);
    EXPECT_EQ(EvaluateCurveEase(AnimationCurve(), 0.5f), 0.0f);
}

}  // namespace
