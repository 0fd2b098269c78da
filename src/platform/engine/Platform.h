#pragma once
namespace platform {
class Engine;
/// Registers every engine-layer type and adds every headless system (physics, navigation,
/// animation, input) to `engine`, in the order the frame drives them.
void InstallPlatform(Engine& engine);
}  // namespace platform
