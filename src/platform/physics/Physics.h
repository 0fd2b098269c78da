#pragma once
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;

/// Queries on the running engine's physics world. Every query sees the world as the
/// transforms are now (moves made since the last step count) and hits triggers too.
/// `layerMask` selects layers by bit (1 << layer).
class Physics {
public:
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Sweeps a sphere from `origin` along `direction` up to `maxDistance`. A zero
    /// direction tests the sphere at `origin` only. Colliders the sphere touches at the
    /// start are hit at distance 0. `hits` gets one entry per collider, nearest first,
    /// ties in collider creation order. Returns whether anything was hit.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                           int layerMask, std::vector<RaycastHit>& hits);
    /// The nearest hit of the sweep above.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = kAllLayers);
    /// Colliders touching the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& position, float radius, int layerMask = kAllLayers);
    /// The nearest collider along the ray.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kAllLayers);

    /// Stops (or restores) contacts and trigger messages between two colliders.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);
};

}  // namespace platform
