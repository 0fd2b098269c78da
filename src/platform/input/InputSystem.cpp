/*
 * Copies each pointer sample into the shared Input state, cleared at construction and destruction
 * so that no press outlives the system.
 */
#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"

namespace platform {

InputSystem::InputSystem() { Input::Reset(); }

InputSystem::~InputSystem() { Input::Reset(); }

void InputSystem::SampleInput() {
    const PointerSample s = Source().Sample();
    Input::SetState(s.down, s.held, s.up, s.position);
}

void InputSystem::SetSource(std::unique_ptr<PointerSource> source) { m_source = std::move(source); }

}  // namespace platform
