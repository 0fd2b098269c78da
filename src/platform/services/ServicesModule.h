#pragma once

namespace platform {
class Engine;
/// Registers this folder's types (once per process) and adds its systems to `engine`.
void InstallServicesModule(Engine& engine);
}  // namespace platform
