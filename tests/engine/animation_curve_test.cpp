/*
 * Checks the value a keyed curve gives between, at and outside its keys, and the rules for adding
 * keys. Each test builds its own curve and compares samples with a formula or a hand-worked
 * number. A key is written as time, value, in tangent and out tangent, and the two-number form
 * stands for flat tangents.
 */
#include "engine/math/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

namespace {

float Smooth(float a, float b, float t) {
    return a + (b - a) * (3 * t * t - 2 * t * t * t);
}

TEST(AnimationCurveTest, ZeroTangentKeysFollowTheSmoothstepBlendInEverySegment) {
    // Unequal segment lengths, so a blend that ignores the key spacing shows.
    AnimationCurve curve{{0.0f, 1.0f}, {2.0f, 5.0f}, {2.5f, -1.0f}};
    // t is the fraction of the row's own segment: time 2.1 lies 0.1 into the second segment, which
    // is 0.5 long, so t is 0.2.
    struct Row {
        float time, a, b, t;
    };
    const Row rows[] = {
        {0.0f, 1, 5, 0.0f},   {0.5f, 1, 5, 0.25f}, {1.0f, 1, 5, 0.5f},
        {1.5f, 1, 5, 0.75f},  {2.0f, 1, 5, 1.0f},  {2.1f, 5, -1, 0.2f},
        {2.25f, 5, -1, 0.5f}, {2.4f, 5, -1, 0.8f}, {2.5f, 5, -1, 1.0f},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(curve.Evaluate(r.time), Smooth(r.a, r.b, r.t), 1e-5f) << "at " << r.time;
}

TEST(AnimationCurveTest, EndValuesHoldOutsideTheKeys) {
    // The inner slopes are 4, so a curve that ran on past its first key would give 2.996 at 0.999
    // where an exact 3 is expected.
    AnimationCurve curve{{1.0f, 3.0f, 0.0f, 4.0f}, {2.0f, 7.0f, 4.0f, 0.0f}};
    EXPECT_EQ(curve.Evaluate(-100.0f), 3.0f);
    EXPECT_EQ(curve.Evaluate(0.999f), 3.0f);
    EXPECT_EQ(curve.Evaluate(2.001f), 7.0f);
    EXPECT_EQ(curve.Evaluate(1e9f), 7.0f);
}

TEST(AnimationCurveTest, OneKeyIsConstantAndNoKeysIsZero) {
    AnimationCurve one{{4.0f, 2.5f, 10.0f, -10.0f}};
    for (float t : {-1.0f, 4.0f, 9.0f}) EXPECT_EQ(one.Evaluate(t), 2.5f);
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
}

TEST(AnimationCurveTest, SlopeTangentsReproduceALineAcrossUnevenKeys) {
    // y = 3x - 2 with keys 0.5 and 4 apart: the tangents must be scaled by the spacing.
    AnimationCurve curve;
    for (float x : {0.0f, 0.5f, 4.5f}) curve.AddKey({x, 3 * x - 2, 3.0f, 3.0f});
    for (float x = 0.0f; x <= 4.5f; x += 0.125f)
        EXPECT_NEAR(curve.Evaluate(x), 3 * x - 2, 1e-4f) << "at " << x;

    AnimationCurve line = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 0.0f);
    EXPECT_NEAR(line.Evaluate(1.5f), 7.5f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(2.0f), 5.0f, 1e-5f);
    AnimationCurve flat = AnimationCurve::Constant(0.0f, 1.0f, 0.4f);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.4f, 1e-6f);
}

TEST(AnimationCurveTest, OutTangentOfTheLeftKeyAndInTangentOfTheRightKeyShapeTheSegment) {
    // Distinct tangents on each side of the middle key: only its in tangent
    // belongs to the first segment, only its out tangent to the second.
    AnimationCurve curve{
        {0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, -5.0f, 6.0f}, {2.0f, 0.0f, 0.0f, 0.0f}};
    const float h = 1e-3f;
    // Central difference. Callers shift t by h so that both samples stay on one side of a key:
    // slope(1 - h) reads 1 - 2h and 1.
    auto slope = [&](float t) { return (curve.Evaluate(t + h) - curve.Evaluate(t - h)) / (2 * h); };
    EXPECT_NEAR(slope(0.0f + h), 2.0f, 0.05f);
    EXPECT_NEAR(slope(1.0f - h), -5.0f, 0.1f);
    EXPECT_NEAR(slope(1.0f + h), 6.0f, 0.1f);
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndRefusesADuplicateTime) {
    AnimationCurve curve;
    // AddKey returns the index where the key landed, or -1 when it is refused.
    EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 0);
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
    EXPECT_EQ(curve.AddKey(1.0f, 99.0f), -1);
    EXPECT_EQ(curve.AddKey(std::numeric_limits<float>::quiet_NaN(), 1.0f), -1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.keys()[1].value, 10.0f);
    EXPECT_EQ(curve.keys()[2].time, 2.0f);
}

TEST(AnimationCurveTest, AnInfiniteTangentHoldsTheLeftValueAsAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve curve{{0.0f, 1.0f, 0.0f, inf}, {1.0f, 2.0f, 0.0f, 0.0f}};
    EXPECT_EQ(curve.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 2.0f);
}

}  // namespace
