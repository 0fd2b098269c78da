/*
 * Creates the pointer sampling system and hands its ownership to the engine.
 */
#include "platform/input/InputModule.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace platform {

void InstallInputModule(Engine& engine) { engine.AddSystem(std::make_unique<InputSystem>()); }

}  // namespace platform
