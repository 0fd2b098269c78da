#pragma once
#include <glm/glm.hpp>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::utils {

/// Moves its object to the world point `m_To` over `m_Duration` seconds along `m_Curve`.
class MovePosition : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    /// Starts a move from where the object is now; a move already running goes on too.
    void Move();
    /// The authoring command "Copy Position From Transform": takes the object's current world
    /// position as the destination.
    void CopyPositionFromTransform();

    const glm::vec3& To() const { return m_To; }

private:
    platform::Sequence DoMove();

    glm::vec3 m_To{0.0f};
    float m_Duration = 0.0f;
    platform::AnimationCurve m_Curve;
};

}  // namespace com::zarvo::cartbrawl::utils
