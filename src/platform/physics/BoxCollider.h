/*
 * Adds a size to the collider base and hands out its scaled geometry; a new box has size 1 on each
 * axis.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace platform {

class TypeRegistry;

class BoxCollider : public Collider {
public:
    static void Register(TypeRegistry& registry);
    const glm::vec3& Size() const { return m_Size; }
    void SetSize(const glm::vec3& size);
    ColliderGeometry Geometry(const glm::vec3& scale) const override;

    glm::vec3 m_Size{1.0f};
};

}  // namespace platform
