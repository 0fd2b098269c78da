#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}
namespace com::zarvo::cartbrawl::product {
class GrabbableProduct;
}

namespace com::zarvo::cartbrawl::tutorial {

/// Keeps the lesson products within the player's reach: a product that lies outside the
/// reachable box (knocked over a wall, fallen through the floor) is put back where it lay when
/// the level started, so a lesson can always be finished.
class TutorialProductRespawn : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    /// Puts back every lost product now; returns how many.
    int Check();

    void Start() override;
    void Update() override;

private:
    bool Reachable(const glm::vec3& position) const;

    std::vector<platform::Ref<product::GrabbableProduct>> m_Products;
    glm::vec3 m_ReachableMin{-10.0f, -1.0f, -10.0f};
    glm::vec3 m_ReachableMax{10.0f, 4.0f, 10.0f};
    float m_CheckInterval = 0.5f;

    std::vector<glm::vec3> m_startPositions;
    float m_nextCheck = 0.0f;
};

}  // namespace com::zarvo::cartbrawl::tutorial
