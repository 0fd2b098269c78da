/*
 * Forwards static physics calls to the physics system that is running now. With none running,
 * queries find nothing and changes are dropped, with an error logged; only GetIgnoreCollision and
 * Gravity fall back silently.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {
namespace {
// Callers must check for null. The name completes the message, as in "Physics.Raycast: no physics
// system is running".
PhysicsSystem* Require(const char* what) {
    PhysicsSystem* s = PhysicsSystem::Current();
    if (!s) Log::Error(std::string("Physics.") + what + ": no physics system is running");
    return s;
}
}  // namespace

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                         int layerMask, std::vector<RaycastHit>& hits) {
    // Cleared before the system check, so a failed call leaves no old hits behind.
    hits.clear();
    PhysicsSystem* s = Require("SphereCast");
    return s && s->SphereCast(origin, radius, direction, maxDistance, layerMask, hits);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    if (!SphereCast(origin, radius, direction, maxDistance, layerMask, hits)) return false;
    // Hits come nearest first, so the front one is the answer. On a miss the caller's hit is left
    // untouched.
    hit = hits.front();
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& position, float radius, int layerMask) {
    PhysicsSystem* s = Require("OverlapSphere");
    return s ? s->OverlapSphere(position, radius, layerMask) : std::vector<Collider*>{};
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    PhysicsSystem* s = Require("Raycast");
    return s && s->Raycast(origin, direction, hit, maxDistance, layerMask);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsSystem* s = Require("IgnoreCollision")) s->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s && s->GetIgnoreCollision(a, b);
}

// The fallback equals the gravity a new physics world starts with.
glm::vec3 Physics::Gravity() {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->Gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

// Not remembered for later: without a running system the value is lost.
void Physics::SetGravity(const glm::vec3& gravity) {
    if (PhysicsSystem* s = Require("SetGravity")) s->SetGravity(gravity);
}

}  // namespace platform
