#pragma once
#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
class SceneObject;
}

namespace com::zarvo::camera {

/// Eases its own object (the camera or its rig) towards its target. Until the start
/// countdown begins it follows a point 3 units behind the target, so the level opens
/// slightly pulled back and glides in.
class CameraFollow : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    static constexpr float c_PulledBackDistance = 3.0f;

    bool HasGameStarted() const { return m_HasGameStarted; }
    /// The target's position, or 3 units behind it (world −z) until the countdown begins.
    glm::vec3 TargetPosition() const;
    /// The start countdown began: switch to the close follow point for good.
    void GameStarting();

    void Start() override;
    void Update() override;

    // Authored values.
    platform::Ref<platform::SceneObject> m_Target;
    /// How quickly the gap closes, per second.
    float m_Speed = 5.0f;

private:
    bool m_HasGameStarted = false;
};

}  // namespace com::zarvo::camera
