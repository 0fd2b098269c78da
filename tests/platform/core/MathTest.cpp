/*
 * Pins down the conventions of the math helpers: the order of Euler turns, the ranges of returned
 * angles, how look rotations pick their up direction, and how the stepping functions cap their
 * result. Known cases are compared with hand-written vectors. Seeded random rotations cover the
 * general case. Rotations are compared as rotations, not component by component.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtx/norm.hpp>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

using namespace platform;

namespace {
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tol = 1e-4f) {
    EXPECT_LT(glm::length(actual - expected), tol) << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                                   << ") vs (" << expected.x << ", " << expected.y << ", "
                                                   << expected.z << ")";
}
// A quaternion and its negative are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between the two, so this limit accepts a difference of roughly
// half a degree.
bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }
}  // namespace

// For {90, 0, 90} the Z turn first takes right from (1, 0, 0) to (0, 1, 0), then the X turn takes
// that to (0, 0, 1). With the order swapped, right would end at (0, 1, 0), so the row tells the
// two orders apart.
TEST(Math, EulerDegreesTurnsZThenXThenY) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward, right, up;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   // yaw right
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},   // pitch down
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},   // roll left
        {{90, 0, 90}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},  // Z before X: right ends up forward
        {{90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},  // X before Y
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        const glm::quat q = EulerDegrees(c.euler);
        ExpectNear(ForwardOf(q), c.forward);
        ExpectNear(RightOf(q), c.right);
        ExpectNear(UpOf(q), c.up);
    }
}

TEST(Math, EulerRoundTrip) {
    // The X angles stay within 90 degrees of level and no value reaches 360, so the same three
    // numbers can be expected back. Beyond that, a different triple can describe the same
    // rotation.
    const glm::vec3 angles[] = {{0, 0, 0}, {10, 20, 30}, {350, 180, 5}, {45, 270, 300}, {89, 1, 359}, {271, 90, 180}};
    for (const glm::vec3& e : angles) {
        SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
        ExpectNear(ToEulerDegrees(EulerDegrees(e)), e, 2e-3f);
    }
    // Any rotation survives the trip as a rotation, looking straight up or down included.
    Random::Seed(5);
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 e{Random::Range(-720, 720), Random::Range(-720, 720), Random::Range(-720, 720)};
        const glm::quat q = EulerDegrees(e);
        const glm::vec3 back = ToEulerDegrees(q);
        for (int k = 0; k < 3; ++k) {
            // Returned angles lie in [0, 360), even for inputs down to -720.
            EXPECT_GE(back[k], 0.0f);
            EXPECT_LT(back[k], 360.0f);
        }
        EXPECT_TRUE(SameRotation(EulerDegrees(back), q)) << e.x << " " << e.y << " " << e.z;
    }
    // With X at 90 or -90 degrees, Y and Z turn about the same axis, so their split is not unique.
    // The comparison is therefore between the rotations and not the angles.
    EXPECT_TRUE(SameRotation(EulerDegrees(ToEulerDegrees(EulerDegrees({90, 30, 0}))), EulerDegrees({90, 30, 0})));
    EXPECT_TRUE(SameRotation(EulerDegrees(ToEulerDegrees(EulerDegrees({-90, 0, 40}))), EulerDegrees({-90, 0, 40})));
}

TEST(Math, LookRotation) {
    struct Case {
        glm::vec3 forward, up;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -3}, {0, 1, 0}}, {{1, 1, 1}, {0, 1, 0}}, {{0, 0, 1}, {1, 1, 0}},
        {{0, 1, 0}, {0, 1, 0}},  // up along forward: still faces forward
        {{0, -2, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward.x << " " << c.forward.y << " " << c.forward.z);
        const glm::quat q = LookRotation(c.forward, c.up);
        ExpectNear(ForwardOf(q), glm::normalize(c.forward));
        const glm::vec3 up = UpOf(q);
        EXPECT_NEAR(glm::dot(up, ForwardOf(q)), 0.0f, 1e-5f);
        // The part of up that is perpendicular to forward, which is the up direction to expect.
        // For forward (1, 1, 1) and up (0, 1, 0) it is (-1/3, 2/3, -1/3) before normalizing.
        const glm::vec3 upInPlane = c.up - glm::dot(c.up, glm::normalize(c.forward)) * glm::normalize(c.forward);
        // With up along forward nothing is left to normalize, so for those cases just the right
        // angle between up and forward is checked.
        if (glm::length(upInPlane) > 1e-3f) ExpectNear(up, glm::normalize(upInPlane));
    }
    // A zero direction gives the identity; glm's constructor takes w first.
    EXPECT_TRUE(SameRotation(LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0)));
}

TEST(Math, RotateTowardsKeepsLengthAndCapsTheAngle) {
    struct Case {
        glm::vec3 current, target;
        float maxRadians;
        float expectedAngleDegrees;  // between the result and `current`
    };
    // The third row starts 26.57 degrees from its target, atan(1/2), so its 90 degree cap is not
    // reached. Opposite vectors have no single turning axis, yet they must still move by the full
    // cap.
    const Case cases[] = {
        {{3, 0, 0}, {0, 0, 10}, glm::radians(30.0f), 30.0f},  // capped
        {{3, 0, 0}, {0, 0, 10}, glm::radians(120.0f), 90.0f},  // reaches the target's direction
        {{0, 2, 0}, {1, 2, 0}, glm::radians(90.0f), glm::degrees(std::atan(0.5f))},
        {{1, 0, 0}, {-5, 0, 0}, glm::radians(45.0f), 45.0f},  // opposite: still turns
        {{0, 1, 0}, {0, -1, 0}, glm::radians(10.0f), 10.0f},
        {{2, 2, 2}, {2, 2, 2}, glm::radians(5.0f), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expectedAngleDegrees);
        const glm::vec3 r = RotateTowards(c.current, c.target, c.maxRadians);
        EXPECT_NEAR(glm::length(r), glm::length(c.current), 1e-4f);
        EXPECT_NEAR(AngleDegrees(r, c.current), c.expectedAngleDegrees, 1e-2f);
        // and it turned towards the target, never away
        EXPECT_LE(AngleDegrees(r, c.target), AngleDegrees(c.current, c.target) + 1e-3f);
    }
    // 3 radians is more than the 90 degrees between them, so the result takes the target's
    // direction but keeps the length 3 of the current vector, not 10.
    ExpectNear(RotateTowards({3, 0, 0}, {0, 0, 10}, 3.0f), {0, 0, 3});
    ExpectNear(RotateTowards({0, 0, 0}, {1, 0, 0}, 1.0f), {0, 0, 0});
}

TEST(Math, QuaternionRotateTowardsAndHelpers) {
    const glm::quat from = EulerDegrees({0, 0, 0});
    const glm::quat to = EulerDegrees({0, 90, 0});
    // The quaternion overload takes its cap in degrees, while the vector one above takes radians.
    const glm::quat step = RotateTowards(from, to, 30.0f);
    EXPECT_TRUE(SameRotation(step, EulerDegrees({0, 30, 0})));
    EXPECT_TRUE(SameRotation(RotateTowards(from, to, 200.0f), to));
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(MoveTowards(0.9f, 1.0f, 0.25f), 1.0f);
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, -1.0f, 0.25f), -0.25f);
    // The factor is clamped to 1; without that the result would be 5.
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // A zero vector has no direction, and the angle is defined as 0 instead of NaN.
    EXPECT_FLOAT_EQ(AngleDegrees({1, 0, 0}, {0, 0, 0}), 0.0f);
}
