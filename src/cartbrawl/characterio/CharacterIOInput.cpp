/*
 * Polls pointer button 0 each frame and turns it into movement calls: a press stores the anchor
 * and the time, a long enough hold sends the direction from anchor to pointer to RunTowards, and
 * the release calls Stop. Without a movement component found in Start, Update reads no input at
 * all.
 */
#include "cartbrawl/characterio/CharacterIOInput.h"

#include "cartbrawl/characterio/CharacterIOMovement.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"

namespace com::zarvo::characterio {

void CharacterIOInput::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterIOInput>("CharacterIOInput")
        .Property("TimeTapDown", &CharacterIOInput::TimeTapDown)
        .Property("LastTouchPosition", &CharacterIOInput::LastTouchPosition)
        .Field("m_TapThreshold", &CharacterIOInput::m_TapThreshold);
}

void CharacterIOInput::Start() { m_movement = GetComponent<CharacterIOMovement>(); }

void CharacterIOInput::Update() {
    CharacterIOMovement* movement = m_movement.Get();
    if (!movement) return;
    const float now = platform::Time::time();
    if (platform::Input::GetMouseButtonDown(0)) {
        m_LastTouchPosition = platform::Input::PointerPosition();
        m_TimeTapDown = now;
    }
    // With a threshold of 0.2, a press at 5.0 s steers from 5.2 s on; with the default 0 it steers
    // from the press frame itself.
    if (platform::Input::GetMouseButton(0) && now - m_TimeTapDown >= m_TapThreshold) {
        // Only the direction of the drag counts, not its length; screen up is world +z.
        glm::vec2 d = platform::Input::PointerPosition() - m_LastTouchPosition;
        const float length = glm::length(d);
        // An unmoved pointer has length 0, and dividing by it would give NaN. The zero direction
        // passed on instead turns nothing, but the body still runs along its current facing.
        if (length > 0.0f) d /= length;
        movement->RunTowards({d.x, 0.0f, d.y});
    }
    if (platform::Input::GetMouseButtonUp(0)) movement->Stop();
}

}  // namespace com::zarvo::characterio
