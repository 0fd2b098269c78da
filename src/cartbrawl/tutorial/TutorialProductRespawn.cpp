/*
 * Returns stray lesson products to their starting places. Start records one position per product,
 * and Update runs Check at a fixed interval; Check moves those that are free, active and outside
 * the box. The product list and the recorded positions are matched by index, so their order must
 * stay the same after Start.
 */
#include "cartbrawl/tutorial/TutorialProductRespawn.h"

#include <fmt/format.h>

#include "cartbrawl/product/GrabbableProduct.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::tutorial {

void TutorialProductRespawn::Register(platform::TypeRegistry& registry) {
    registry.Component<TutorialProductRespawn>("TutorialProductRespawn")
        .Field("m_Products", &TutorialProductRespawn::m_Products)
        .Field("m_ReachableMin", &TutorialProductRespawn::m_ReachableMin)
        .Field("m_ReachableMax", &TutorialProductRespawn::m_ReachableMax)
        .Field("m_CheckInterval", &TutorialProductRespawn::m_CheckInterval);
}

void TutorialProductRespawn::Start() {
    m_startPositions.clear();
    // An empty reference still gets an entry; skipping it would shift the later products onto the
    // wrong positions.
    for (const auto& p : m_Products) m_startPositions.push_back(p ? p->GetTransform().Position() : glm::vec3(0.0f));
    m_nextCheck = platform::Time::time() + m_CheckInterval;
}

void TutorialProductRespawn::Update() {
    if (platform::Time::time() < m_nextCheck) return;
    // Counted from the current time, so a late frame causes no burst of checks: due at 2.0 but run
    // at 2.03, the next is due at 2.53 with the default interval.
    m_nextCheck = platform::Time::time() + m_CheckInterval;
    Check();
}

bool TutorialProductRespawn::Reachable(const glm::vec3& p) const {
    // The bounds are inclusive: with the defaults a height of -1.0 is in reach, -1.2 is not.
    return p.x >= m_ReachableMin.x && p.x <= m_ReachableMax.x && p.y >= m_ReachableMin.y && p.y <= m_ReachableMax.y &&
           p.z >= m_ReachableMin.z && p.z <= m_ReachableMax.z;
}

int TutorialProductRespawn::Check() {
    int returned = 0;
    // The second bound covers a Check made before Start, which finds no positions and returns 0.
    for (std::size_t i = 0; i < m_Products.size() && i < m_startPositions.size(); ++i) {
        product::GrabbableProduct* product = m_Products[i].Get();
        // Carried, flying into a drop area or counted there: someone has it in hand.
        if (!product || !product->IsActiveAndEnabled() || product->IsGrabbed() || product->IsGrabbing() ||
            product->IsDropping() || product->IsInDropArea())
            continue;
        const glm::vec3 at = product->GetTransform().Position();
        if (Reachable(at)) continue;
        product->SetPosition(m_startPositions[i]);
        if (platform::Rigidbody* body = product->Rigidbody()) {
            // Without this the product would keep the speed of its fall after the move.
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
        }
        platform::Log::Info(fmt::format("[TutorialProductRespawn] \"{}\" was out of reach at ({:.1f}, {:.1f}, {:.1f}); put back",
                                        product->Object().Name(), at.x, at.y, at.z));
        ++returned;
    }
    return returned;
}

}  // namespace com::zarvo::cartbrawl::tutorial
