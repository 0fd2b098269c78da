#pragma once
#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class Animator;
class TypeRegistry;
}  // namespace platform

namespace com::zarvo::cartbrawl::utils {

/// Shows the widget states of the animator on its object as a change of size: "Shown" at
/// the authored size, "Hide" shrinking to nothing over the state's length, "Hidden" at
/// nothing, "Show" growing back, "Bump" and "Upgrade" a short swell to `m_BumpScale`.
/// Any other state keeps the authored size.
class WidgetAnimation : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    /// The share of the authored size shown this frame.
    float Size() const { return m_size; }

    void Start() override;
    void LateUpdate() override;

private:
    float m_BumpScale = 1.2f;

    platform::Ref<platform::Animator> m_animator;
    glm::vec3 m_rest{1.0f};
    float m_size = 1.0f;
    // The size holds while the animator stays in the state it was worked out for and that
    // state no longer plays on it (a resting state, or a growing one at its end).
    bool m_settled = false;
    unsigned m_settledGeneration = 0;
};

}  // namespace com::zarvo::cartbrawl::utils
