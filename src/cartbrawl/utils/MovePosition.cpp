/*
 * Move starts DoMove as a sequence that resumes once a frame, blending from the position read at
 * its start towards m_To and finally landing exactly on it.
 */
#include "cartbrawl/utils/MovePosition.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::utils {

void MovePosition::Register(platform::TypeRegistry& registry) {
    registry.Component<MovePosition>("MovePosition")
        .Field("m_To", &MovePosition::m_To)
        .Field("m_Duration", &MovePosition::m_Duration)
        .Field("m_Curve", &MovePosition::m_Curve)
        .Method("Move", &MovePosition::Move)
        .Method("Copy Position From Transform", &MovePosition::CopyPositionFromTransform);
}

void MovePosition::Move() { StartSequence(DoMove()); }

void MovePosition::CopyPositionFromTransform() { m_To = GetTransform().Position(); }

platform::Sequence MovePosition::DoMove() {
    const glm::vec3 from = GetTransform().Position();
    float counter = 0.0f;
    for (;;) {
        // Tested before the division below, so a duration of zero or less jumps straight to m_To.
        if (!(counter < m_Duration)) {
            GetTransform().SetPosition(m_To);
            co_return;
        }
        counter += platform::Time::deltaTime();
        // m_To is read anew each frame, so changing it mid-move bends the path. The clamp keeps a
        // curve that overshoots 1 from passing the destination.
        GetTransform().SetPosition(from + (m_To - from) * std::clamp(m_Curve.Evaluate(counter / m_Duration), 0.0f, 1.0f));
        co_await platform::NextFrame{};
    }
}

}  // namespace com::zarvo::cartbrawl::utils
