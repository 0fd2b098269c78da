#pragma once
#include "platform/core/EngineSystem.h"

namespace platform {

class World;

/// Advances every animator once a frame, after the update phase, in creation order.
class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(World& world) : m_world(world) {}
    void AfterUpdate(float dt) override;

private:
    World& m_world;
};

}  // namespace platform
