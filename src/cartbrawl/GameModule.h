#pragma once
namespace platform {
class Engine;
}
namespace com::zarvo::cartbrawl {
/// Registers every game type and static creator (once per process).
void InstallGame(platform::Engine& engine);
}  // namespace com::zarvo::cartbrawl
