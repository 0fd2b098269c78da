#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace platform {

class TypeRegistry;

struct TrailPoint {
    glm::vec3 position{0.0f};
    float age = 0.0f;  // seconds since it was recorded
};

/// A ribbon behind a moving object: while emitting, its world position is recorded after
/// each frame's movement (once it has moved `m_MinVertexDistance`); points fade and vanish
/// after `m_Time` seconds. The ribbon starts afresh whenever the object is shown again.
class TrailEffect : public Behaviour {
public:
    static void Register(TypeRegistry& registry);
    bool m_Emitting = true;
    glm::vec4 m_Color{1.0f};
    float m_Width = 0.2f;
    float m_Time = 0.5f;
    float m_MinVertexDistance = 0.1f;

    bool Emitting() const { return m_Emitting; }
    void SetEmitting(bool emitting) { m_Emitting = emitting; }
    /// Oldest first; the last point is the object's latest recorded position.
    const std::vector<TrailPoint>& Points() const { return m_points; }
    void Clear() { m_points.clear(); }

    void OnEnable() override;
    void LateUpdate() override;

private:
    std::vector<TrailPoint> m_points;
};

}  // namespace platform
