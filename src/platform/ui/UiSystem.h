#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/EngineSystem.h"
#include "platform/core/Ref.h"

namespace platform {

class World;
class Button;
class Component;

/// The interface's frame work: after input is sampled it hit-tests the pointer against
/// the buttons and raises clicks; after the update phase and again before rendering it
/// lays out the vertical layouts.
class UiSystem : public EngineSystem {
public:
    explicit UiSystem(World& world) : m_world(world) {}
    void SampleInput() override;
    void AfterUpdate(float dt) override;
    void Render() override;

    /// The topmost element under a screen point that takes pointer presses (a button or an
    /// image with a raycast target), or null.
    Component* HitTest(const glm::vec2& screen) const;
    /// Every vertical layout, in creation order.
    void RebuildLayouts();

private:
    World& m_world;
    Ref<Button> m_pressed;
};

}  // namespace platform
