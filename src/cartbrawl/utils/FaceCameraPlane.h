#pragma once
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
class TypeRegistry;
}  // namespace platform

namespace com::zarvo::cartbrawl::utils {

/// Turns its object every frame, once the camera has moved, to the main camera's own
/// rotation: a sign or label lies flat in the view, upright and without tilt wherever it
/// is on the screen (one turned towards the camera's position leans at the screen's sides).
class FaceCameraPlane : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    void Start() override;
    void LateUpdate() override;

private:
    platform::Ref<platform::Camera> m_camera;
    // What the last turn was made from and what it left: while the camera and the parent
    // have not turned (either may still move) and nobody turned this object itself (it may
    // be moved), the label still faces the view and the turn is skipped.
    bool m_turned = false;
    glm::quat m_cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat m_parentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The parent's world stamp when its rotation was read: unchanged, the rotation is too.
    std::uint64_t m_parentStamp = 0;
    // This object's world stamp when the last look found it facing the view.
    std::uint64_t m_ownStamp = 0;

    // A label that stood still for a while leaves the per-frame walk until its object moves
    // or the camera turns (most labels sit on products at rest for most of a match).
    struct TurnWatch;
    void Rest(platform::Camera& camera);
    std::shared_ptr<TurnWatch> m_watch;
    int m_stillFrames = 0;
    bool m_waitingForMove = false;
    bool m_waitingForTurn = false;
};

}  // namespace com::zarvo::cartbrawl::utils
