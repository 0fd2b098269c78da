#pragma once
#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::characterio {

class CharacterIOMovement;

/// A virtual joystick wherever the finger lands: the press sets the anchor, the drag away
/// from it gives the direction, the release brakes.
class CharacterIOInput : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    float TimeTapDown() const { return m_TimeTapDown; }
    const glm::vec2& LastTouchPosition() const { return m_LastTouchPosition; }
    CharacterIOMovement* Movement() const { return m_movement.Get(); }

    void Start() override;
    void Update() override;

    // Authored values.
    /// Seconds a press must have lasted before it steers.
    float m_TapThreshold = 0.0f;

private:
    float m_TimeTapDown = 0.0f;
    glm::vec2 m_LastTouchPosition{0.0f};
    platform::Ref<CharacterIOMovement> m_movement;
};

}  // namespace com::zarvo::characterio
