/*
 * Moves its object a share of the remaining way to a follow point in each Update. Start places it
 * at the pulled-back point and listens for the countdown; GameStarting then only changes the
 * point, and the following updates make the glide.
 */
#include "cartbrawl/camera/CameraFollow.h"

#include <algorithm>

#include "cartbrawl/core/GameController.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::camera {

void CameraFollow::Register(platform::TypeRegistry& registry) {
    registry.Component<CameraFollow>("CameraFollow")
        .Property("HasGameStarted", &CameraFollow::HasGameStarted)
        .Field("m_Target", &CameraFollow::m_Target)
        .Field("m_Speed", &CameraFollow::m_Speed)
        .Method("GameStarting", &CameraFollow::GameStarting);
}

glm::vec3 CameraFollow::TargetPosition() const {
    const platform::SceneObject* target = m_Target.Get();
    // With no target the own position is returned, so a caller that moves there stays where it is.
    if (!target) return GetTransform().Position();
    const glm::vec3 p = target->GetTransform().Position();
    return m_HasGameStarted ? p : p - c_PulledBackDistance * platform::kForward;
}

void CameraFollow::GameStarting() {
    if (auto* controller = com::zarvo::cartbrawl::core::GameController::Instance())
        controller->OnStartCountdown.RemoveListener(this, &CameraFollow::GameStarting);
    m_HasGameStarted = true;
}

void CameraFollow::Start() {
    m_HasGameStarted = false;
    if (!m_Target) platform::Log::Error("CameraFollow \"" + Object().Name() + "\" has no target");
    // The jump comes after the flag is cleared, so the level opens at the pulled-back point and
    // not on the target itself.
    GetTransform().SetPosition(TargetPosition());
    if (auto* controller = com::zarvo::cartbrawl::core::GameController::Instance()) {
        controller->OnStartCountdown.AddListener(this, &CameraFollow::GameStarting);
    } else {
        platform::Log::Error("CameraFollow \"" + Object().Name() + "\" finds no GameController");
    }
}

void CameraFollow::Update() {
    if (!m_Target) return;
    // At speed 5 a frame of 0.02 s gives 0.1, a tenth of the gap. A frame longer than 0.2 s would
    // give more than 1 and overshoot, so the clamp makes it land exactly on the point.
    const float f = std::clamp(m_Speed * platform::Time::deltaTime(), 0.0f, 1.0f);
    const glm::vec3 position = GetTransform().Position();
    GetTransform().SetPosition(position + (TargetPosition() - position) * f);
}

}  // namespace com::zarvo::camera
