#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Color.h"

namespace platform {

// World is y-up, +z forward, +x right when looking along +z.
inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

/// Rotation from Euler angles in degrees, applied Z first, then X, then Y.
glm::quat EulerDegrees(const glm::vec3& degrees);
/// The Euler angles (degrees, each in [0, 360)) that `EulerDegrees` turns back into `q`.
glm::vec3 ToEulerDegrees(const glm::quat& q);
/// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
/// A zero forward gives the identity.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);
/// Turns `current` towards `target` by at most `maxRadians`, keeping the length of `current`.
glm::vec3 RotateTowards(const glm::vec3& current, const glm::vec3& target, float maxRadians);
/// Rotation turned from `from` towards `to` by at most `maxDegrees`.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

inline glm::vec3 ForwardOf(const glm::quat& q) { return q * kForward; }
inline glm::vec3 RightOf(const glm::quat& q) { return q * kRight; }
inline glm::vec3 UpOf(const glm::quat& q) { return q * kUp; }

/// Angle between two vectors in degrees (0 when either is zero).
float AngleDegrees(const glm::vec3& a, const glm::vec3& b);
/// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
/// Linear interpolation with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);

}  // namespace platform
