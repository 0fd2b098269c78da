#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class Template;
class TypeRegistry;
}  // namespace platform

namespace com::zarvo::cartbrawl::product {

class DropArea;
class GrabbableProduct;

/// Floats the money a drop area has just been paid up over the area: the value of every
/// product counted in one frame (a whole stack lands together), times the team's multiplier
/// of this level, written by a copy of the authored floating-text template.
class DropAreaFloatingValue : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    // Authored.
    /// The area whose deliveries are shown; the one on this object when left empty.
    platform::Ref<DropArea> m_DropArea;
    /// A template whose root carries a `FloatingText`.
    platform::Template* m_FloatingText = nullptr;
    /// Where the text starts, from the area's position, in world units.
    glm::vec3 m_Offset{0.0f};

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ProductCounted(GrabbableProduct* product);

    platform::Ref<DropArea> m_area;
    std::int64_t m_pendingValue = 0;  // summed face values of the products counted this frame
    bool m_hasPending = false;
};

}  // namespace com::zarvo::cartbrawl::product
