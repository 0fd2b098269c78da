#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/core/Ref.h"

namespace platform {

class World;
class Animator;

/// Advances every animator once a frame, after the update phase, in creation order.
class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(World& world) : m_world(world) {}
    void AfterUpdate(float dt) override;

private:
    World& m_world;
    std::vector<Ref<Animator>> m_walk;  // kept while the animators stay the same
    std::uint64_t m_walkVersion = 0;     // the world's components version m_walk was made at
};

}  // namespace platform
