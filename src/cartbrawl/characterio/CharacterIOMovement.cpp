#include "cartbrawl/characterio/CharacterIOMovement.h"

#include <algorithm>

#include "platform/data/TypeRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::characterio {

namespace {

bool IsZero(const glm::vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

void CharacterIOMovement::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterIOMovement>("CharacterIOMovement")
        .Field("m_Speed", &CharacterIOMovement::m_Speed)
        .Field("m_RotationSpeed", &CharacterIOMovement::m_RotationSpeed)
        .Field("m_Model", &CharacterIOMovement::m_Model)
        .Field("m_TimeToStop", &CharacterIOMovement::m_TimeToStop)
        .Method("Stop", &CharacterIOMovement::Stop)
        .Method("ForceStop", &CharacterIOMovement::ForceStop)
        .Method("LockMovement", &CharacterIOMovement::LockMovement)
        .Method("UnlockMovement", &CharacterIOMovement::UnlockMovement)
        .Method("AddSpeedModified", &CharacterIOMovement::AddSpeedModified)
        .Method("UpdateMaxSpeed", &CharacterIOMovement::UpdateMaxSpeed)
        .Property("MaxSpeed", &CharacterIOMovement::MaxSpeed, &CharacterIOMovement::SetMaxSpeed)
        .Property("MoveDirection", &CharacterIOMovement::MoveDirection)
        .Property("CanMove", &CharacterIOMovement::CanMove, &CharacterIOMovement::SetCanMove);
}

void CharacterIOMovement::Awake() { m_MaxSpeed = m_Speed; }

void CharacterIOMovement::Start() {
    m_rigidbody = GetComponent<platform::Rigidbody>();
    m_CanMove = true;
}

bool CharacterIOMovement::IsBraking() const {
    return std::any_of(m_braking.begin(), m_braking.end(),
                       [&](const platform::SequenceHandle& h) { return IsSequenceRunning(h); });
}

void CharacterIOMovement::RunTowards(const glm::vec3& dir) {
    if (!m_CanMove) return;
    platform::SceneObject* model = m_Model.Get();
    platform::Transform& turning = model ? model->GetTransform() : GetTransform();
    // The facing before this turn: the motion follows the turn one frame later.
    m_MoveDirection = m_Speed * turning.Forward();
    RotateToDirection(dir);
    for (platform::SequenceHandle& handle : m_braking) StopSequence(handle);
    m_braking.clear();
}

void CharacterIOMovement::RotateToDirection(const glm::vec3& dir) {
    platform::SceneObject* model = m_Model.Get();
    platform::Transform& turning = model ? model->GetTransform() : GetTransform();
    const glm::vec3 forward = turning.Forward();
    const glm::vec3 turned = platform::RotateTowards(forward, dir, m_RotationSpeed * platform::Time::deltaTime());
    turning.SetRotation(platform::LookRotation(turned, platform::kUp));
}

void CharacterIOMovement::Stop() {
    m_MoveDirection = glm::vec3(0.0f);
    std::erase_if(m_braking, [&](const platform::SequenceHandle& h) { return !IsSequenceRunning(h); });
    m_braking.push_back(StartSequence(StopMovementTimed()));
}

void CharacterIOMovement::ForceStop() {
    m_MoveDirection = glm::vec3(0.0f);
    if (platform::Rigidbody* body = m_rigidbody.Get()) body->SetVelocity({0.0f, body->Velocity().y, 0.0f});
}

void CharacterIOMovement::LockMovement(bool autoStop) {
    m_CanMove = false;
    if (autoStop) Stop();
}

void CharacterIOMovement::UnlockMovement() { m_CanMove = true; }

void CharacterIOMovement::AddSpeedModified(float modifier) { m_Speed = m_MaxSpeed * modifier; }

void CharacterIOMovement::UpdateMaxSpeed(float newSpeed) {
    m_Speed = newSpeed;
    m_MaxSpeed = newSpeed;
}

void CharacterIOMovement::FixedUpdate() {
    platform::Rigidbody* body = m_rigidbody.Get();
    if (!body || IsZero(m_MoveDirection)) return;
    const glm::vec3 n = glm::normalize(m_MoveDirection);
    body->SetVelocity({n.x * m_MaxSpeed, body->Velocity().y, n.z * m_MaxSpeed});
    body->AddForce(m_MoveDirection, platform::ForceMode::VelocityChange);
    const glm::vec3 v = body->Velocity();
    glm::vec3 horizontal(v.x, 0.0f, v.z);
    const float length = glm::length(horizontal);
    if (length > m_Speed) horizontal *= (length > 0.0f ? m_Speed / length : 0.0f);
    body->SetVelocity({horizontal.x, v.y, horizontal.z});
}

platform::Sequence CharacterIOMovement::StopMovementTimed() {
    platform::Ref<platform::Rigidbody> body = m_rigidbody;
    if (!body) co_return;
    const glm::vec3 w = body->Velocity();
    float t = 0.0f;
    while (t < m_TimeToStop) {
        t += platform::Time::deltaTime();
        const float share = std::clamp(m_TimeToStop > 0.0f ? t / m_TimeToStop : 1.0f, 0.0f, 1.0f);
        if (platform::Rigidbody* b = body.Get()) b->SetVelocity(w - w * share);
        co_await platform::NextFrame{};
    }
    if (platform::Rigidbody* b = body.Get()) b->SetVelocity(glm::vec3(0.0f));
}

}  // namespace com::zarvo::characterio
