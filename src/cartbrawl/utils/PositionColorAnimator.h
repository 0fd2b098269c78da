#pragma once
#include <glm/glm.hpp>

#include "platform/animation/AnimationCurve.h"
#include "platform/scene/AuthoredEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class TextComponent;
class TypeRegistry;
}  // namespace platform

namespace com::zarvo::cartbrawl::utils {

/// Moves a label (of the interface or of the world) from where it first stood by `m_RelativePositionTo` and blends
/// its colour to `m_ColorTo` over `m_Duration` seconds, each along its own curve. Every
/// `Animate` starts over from the place and colour of the first one.
class PositionColorAnimator : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    /// Shows the object and (re)starts the animation; its first step runs at once.
    void Animate();

    platform::AuthoredEvent<> m_OnFinish;

    bool IsInitialized() const { return m_isInitialized; }
    bool IsAnimating() const { return static_cast<bool>(m_animation); }
    const glm::vec3& PositionFrom() const { return m_positionFrom; }
    const glm::vec3& PositionTo() const { return m_positionTo; }
    const glm::vec4& ColorFrom() const { return m_colorFrom; }

private:
    platform::Sequence Animation();
    /// An interface element's place is its anchored position; anything else its local one.
    glm::vec3 LocalPosition() const;
    void SetLocalPosition(const glm::vec3& position);

    float m_Duration = 2.0f;
    glm::vec3 m_RelativePositionTo{0.0f};
    platform::AnimationCurve m_PositionCurve;
    glm::vec4 m_ColorTo{0.0f};
    platform::AnimationCurve m_ColorCurve;

    platform::Ref<platform::TextComponent> m_label;
    glm::vec3 m_positionFrom{0.0f};
    glm::vec3 m_positionTo{0.0f};
    glm::vec4 m_colorFrom{1.0f};
    platform::SequenceHandle m_animation;
    bool m_isInitialized = false;
};

}  // namespace com::zarvo::cartbrawl::utils
