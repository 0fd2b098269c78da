/*
 * Samples keyframe curves and compares them with values worked out by hand, for curves built from
 * keys, from the helpers and from JSON. The value 0.15625, a flat-tangent rise from 0 to 1 taken a
 * quarter of the way, comes back in all three, so the ways of making a curve must agree.
 */
#include <gtest/gtest.h>

#include "JsonFixture.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/core/DataError.h"

using platform::AnimationCurve;
using platform::Keyframe;

namespace {

struct CurveCase {
    const char* what;
    // Braces fill a key in the order time, value, in tangent, out tangent. A segment reads its
    // left key's out tangent and its right key's in tangent, both multiplied by the span. The
    // span-2 row at s = 0.25 gives 0.140625*2*2 + 0.15625*1 - 0.046875*2*(-1) = 0.8125.
    std::vector<Keyframe> keys;
    float t;
    float expected;
};

// Expected values worked out by hand from the Hermite basis
// h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2.
const CurveCase kCases[] = {
    {"flat tangents, midpoint", {{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.5f, 0.5f},
    {"flat tangents, quarter: h01(0.25)", {{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.25f, 0.15625f},
    {"tangents scale with the span", {{0, 0, 0, 2}, {2, 1, -1, 0}}, 0.5f, 0.8125f},
    {"overshoot between keys is kept", {{0, 0, 0, 4}, {1, 1, 0, 0}}, 0.5f, 1.0f},
    {"second segment of three keys", {{0, 0, 0, 0}, {1, 2, 0, 0}, {3, 0, 0, 0}}, 2.0f, 1.0f},
    {"before the first key: its value", {{1, 3, 5, 5}, {2, 7, 0, 0}}, -10.0f, 3.0f},
    {"after the last key: its value", {{1, 3, 5, 5}, {2, 7, 9, 9}}, 10.0f, 7.0f},
    {"exactly on a key", {{0, 0, 0, 0}, {1, 2, 0, 0}, {3, 0, 0, 0}}, 1.0f, 2.0f},
    {"single key everywhere", {{0.5f, 4, 1, 1}}, 0.0f, 4.0f},
    {"stepped key holds", {{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}}, 0.9f, 1.0f},
};

}  // namespace

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndClampsOutside) {
    for (const CurveCase& c : kCases) {
        AnimationCurve curve(c.keys);
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << c.what;
    }
}

TEST(AnimationCurve, OverlappingKeysDoNotDivideByZero) {
    // Two keys at time 1 make a segment of zero length. At exactly 1 the first key's 0 is
    // returned; after it the flat stretch from 5 to 5 applies.
    AnimationCurve curve({{1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}});
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 5.0f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

TEST(AnimationCurve, HelpersShapeTheirCurves) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    for (float t : {0.0f, 0.3f, 1.0f, 1.7f, 2.0f}) EXPECT_NEAR(linear.Evaluate(t), 2.0f * t, 1e-5f) << t;
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
    // The ease is symmetric about its middle, so this is 1 - 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.75f), 0.84375f, 1e-6f);
    const AnimationCurve constant = AnimationCurve::Constant(0, 1, 3);
    EXPECT_FLOAT_EQ(constant.Evaluate(0.4f), 3.0f);
}

TEST(AnimationCurve, DecodesKeysAndSortsThem) {
    test::JsonFixture fx;
    AnimationCurve curve;
    // The later key stands first in the text. The key at time 0 leaves out its in tangent, which
    // no segment reads.
    fx.WithJson(R"({"keys": [{"time": 1, "value": 1, "inTangent": 0, "outTangent": 0},
                             {"time": 0, "value": 0, "outTangent": 0}]})",
                [&](const platform::Json& j) { Decode(curve, j, fx); });
    ASSERT_EQ(curve.Length(), 2u);
    EXPECT_FLOAT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.15625f, 1e-6f);
}

TEST(AnimationCurve, RejectsMalformedData) {
    const char* bad[] = {
        R"({"keys": [{"time": 0}]})",                      // no value
        R"({"keys": [{"time": 0, "value": 1, "slope": 2}]})",  // unknown key field
        R"({"points": []})",                                 // unknown member
        R"({"keys": {"time": 0, "value": 1}})",            // not a list
    };
    for (const char* text : bad) {
        test::JsonFixture fx;
        AnimationCurve curve;
        EXPECT_THROW(fx.WithJson(text, [&](const platform::Json& j) { Decode(curve, j, fx); }), platform::DataError) << text;
    }
}
