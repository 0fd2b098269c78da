/*
 * Keeps a short history of world positions: each late update ages the points, drops the expired
 * ones, then may append the current position.
 */
#include "platform/render/TrailEffect.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Transform.h"

namespace platform {

void TrailEffect::Register(TypeRegistry& registry) {
    registry.Component<TrailEffect>("TrailEffect")
        .Field("m_Emitting", &TrailEffect::m_Emitting)
        .Field("m_Color", &TrailEffect::m_Color)
        .Field("m_Width", &TrailEffect::m_Width)
        .Field("m_Time", &TrailEffect::m_Time)
        .Field("m_MinVertexDistance", &TrailEffect::m_MinVertexDistance);
}

void TrailEffect::OnEnable() { m_points.clear(); }

void TrailEffect::LateUpdate() {
    const float dt = Time::deltaTime();
    for (TrailPoint& p : m_points) p.age += dt;
    std::erase_if(m_points, [&](const TrailPoint& p) { return p.age >= m_Time; });
    // Comes after the ageing, so a trail that stops emitting still fades out.
    if (!m_Emitting) return;
    const glm::vec3 here = GetTransform().Position();
    // Measured from the last kept point, not the last frame, so slow movement adds up: at 0.04 a
    // frame and a spacing of 0.1, every third frame records.
    if (m_points.empty() || glm::distance(m_points.back().position, here) >= m_MinVertexDistance)
        m_points.push_back({here, 0.0f});
}

}  // namespace platform
