/*
 * Converts between Euler angles, quaternions and direction vectors, and steps or blends values
 * towards a target. The functions share no state and depend on the axis constants and the Y * X *
 * Z order. Tiny lengths and angles are caught before a division or normalize, and cosines are
 * clamped before acos because rounding can push them just past 1.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Adding 360 to a tiny negative angle can round to 360 itself, so values this close to a full
    // turn become 0. -90 gives 270.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
}  // namespace

glm::quat EulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, kRight);
    const glm::quat qy = glm::angleAxis(r.y, kUp);
    const glm::quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

glm::vec3 ToEulerDegrees(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; for R = Ry * Rx * Rz the middle row is (cx sz, cx cz, -sx).
    const float m12 = m[2][1];
    float x, y, z;
    if (std::abs(m12) < 0.99999f) {
        // asin keeps x within -90..90 degrees, so the angles may differ from those first given:
        // (100, 0, 0) comes back as about (80, 180, 180), the same rotation.
        x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: fold z into y
        // Here cos x is almost 0, so both atan2 calls above would work on noise. With z set to 0
        // the first column is (cos y, 0, -sin y), which still yields y.
        x = m12 < 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // up parallel to forward: pick any right that is perpendicular
        r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::vec3 RotateTowards(const glm::vec3& current, const glm::vec3& target, float maxRadians) {
    const float lc = glm::length(current);
    const float lt = glm::length(target);
    if (lc < 1e-6f || lt < 1e-6f) return current;
    const glm::vec3 a = current / lc;
    const glm::vec3 b = target / lt;
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    // Within reach the result takes the target's direction but not its length: (2,0,0) towards
    // (0,0,5) ends at (0,0,2).
    if (angle <= maxRadians || angle < 1e-6f) return b * lc;
    glm::vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f) {  // opposite: turn about up, or about right when a is vertical
        axis = glm::cross(a, std::abs(a.y) < 0.9f ? kUp : kRight);
    }
    const glm::quat turn = glm::angleAxis(maxRadians, glm::normalize(axis));
    return (turn * a) * lc;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // q and -q are the same rotation, so the sign of the dot is dropped to measure the shorter
    // way. The dot is the cosine of half the angle: 0.707 means 90 degrees, and a limit of 30 then
    // gives a slerp fraction of 1/3.
    const float d = std::clamp(std::abs(glm::dot(from, to)), 0.0f, 1.0f);
    const float angle = glm::degrees(2.0f * std::acos(d));
    if (angle < 1e-4f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float AngleDegrees(const glm::vec3& a, const glm::vec3& b) {
    const float l = glm::length(a) * glm::length(b);
    if (l < 1e-12f) return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / l, -1.0f, 1.0f)));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    const glm::vec3 d = target - current;
    const float l = glm::length(d);
    if (l <= maxDelta || l < 1e-9f) return target;
    return current + d / l * maxDelta;
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
float InverseLerp(float a, float b, float v) {
    // An empty range gives 0 instead of dividing by zero. A descending one works: (20, 10, 15)
    // gives 0.5.
    if (std::abs(b - a) < 1e-12f) return 0.0f;
    return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

}  // namespace platform
