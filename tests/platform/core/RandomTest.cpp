/*
 * Checks the range limits, rough evenness and repeatability of the random helpers. They share one
 * generator state, so each test seeds it first and its draws are then fixed. The statistical
 * bounds are wide compared with the expected scatter.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/core/Random.h"

using namespace platform;

TEST(Random, FloatRangeStaysWithinBothEnds) {
    Random::Seed(11);
    struct Case {
        float a, b;
    };
    // Includes an empty-width range and one with its ends reversed, which must act like 1 to 5.
    for (const Case c : {Case{0, 1}, Case{-3, 5}, Case{2, 2}, Case{5, 1}}) {
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        double sum = 0;
        for (int i = 0; i < 20000; ++i) {
            const float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sum += v;
        }
        // The mean may be off by 2 % of the width. The small constant leaves some room when the
        // width is 0.
        EXPECT_NEAR(sum / 20000, (lo + hi) / 2.0, (hi - lo) * 0.02 + 1e-6);
    }
    // Where floats are 2 apart, a uniform draw rounds onto either end about half the time:
    // both ends are part of the range.
    int low = 0, high = 0;
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::Range(16777216.0f, 16777218.0f);
        low += v == 16777216.0f;
        high += v == 16777218.0f;
    }
    // No float lies between the two ends, so each draw has to be one of them.
    EXPECT_EQ(low + high, 1000);
    EXPECT_GT(low, 400);
    EXPECT_GT(high, 400);
}

TEST(Random, IndexCoversZeroToNExclusive) {
    Random::Seed(12);
    std::array<int, 5> counts{};
    for (int i = 0; i < 10000; ++i) {
        const int v = Random::Index(5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        ++counts[v];
    }
    for (int c : counts) EXPECT_NEAR(c, 2000, 200);
    EXPECT_EQ(Random::Index(1), 0);
    // Sizes of zero or less give 0 instead of failing.
    EXPECT_EQ(Random::Index(0), 0);
    EXPECT_EQ(Random::Index(-4), 0);
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::RangeInt(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
    }
}

TEST(Random, ChanceIsADrawBelowP) {
    Random::Seed(13);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) hits += Random::Chance(0.3f);
    EXPECT_NEAR(hits, 3000, 200);
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(Random::Chance(0.0f));
}

TEST(Random, SeedingReplaysTheSameDraws) {
    auto draw = [] {
        std::vector<float> v;
        // Alternates whole-number and float draws, so the replay covers both kinds in one stream.
        for (int i = 0; i < 20; ++i) v.push_back(i % 2 ? Random::Range(0, 10) : static_cast<float>(Random::Index(100)));
        return v;
    };
    Random::Seed(42);
    const auto first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
    Random::Seed(43);
    EXPECT_NE(draw(), first);
}
