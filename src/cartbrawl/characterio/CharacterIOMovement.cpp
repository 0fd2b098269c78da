#include "cartbrawl/characterio/CharacterIOMovement.h"

#include <algorithm>
#include <cmath>

#include "platform/data/TypeRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::characterio {

namespace {

bool IsZero(const glm::vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

/// The floor-level part of a facing. A model tipped by a fall or a push clip faces a little
/// up or down; running along that would lift the body off the floor a little each step.
glm::vec3 Level(const glm::vec3& facing) {
    const glm::vec3 flat(facing.x, 0.0f, facing.z);
    const float length = glm::length(flat);
    return length > 1e-4f ? flat / length : glm::vec3(0.0f);
}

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
    m_MoveDirection = m_Speed * Level(turning.Forward());
    RotateToDirection(dir);
    for (platform::SequenceHandle& handle : m_braking) StopSequence(handle);
    m_braking.clear();
}

void CharacterIOMovement::RotateToDirection(const glm::vec3& dir) {
    platform::SceneObject* model = m_Model.Get();
    platform::Transform& turning = model ? model->GetTransform() : GetTransform();
    const glm::vec3 forward = Level(turning.Forward());
    const glm::vec3 wanted = Level(dir);
    if (IsZero(wanted)) return;
    // Turn about the vertical only, at most the turning rate this frame: a turn of half a
    // circle must not swing the facing through the sky.
    if (IsZero(forward)) {
        turning.SetRotation(platform::LookRotation(wanted, platform::kUp));
        return;
    }
    const float from = std::atan2(forward.x, forward.z);
    const float to = std::atan2(wanted.x, wanted.z);
    const float step = m_RotationSpeed * platform::Time::deltaTime();
    const float yaw = from + std::clamp(std::remainder(to - from, 2.0f * glm::pi<float>()), -step, step);
    const glm::vec3 turned(std::sin(yaw), 0.0f, std::cos(yaw));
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
    if (!body) return;
    if (IsZero(m_MoveDirection)) {
        // Given no input and done braking, the body stays where it was left. The floor is
        // slippery (so runners slide along walls), and a bump from a product let go on top
        // of it, or from a rival, would otherwise keep it gliding for ever. A fall locks the
        // movement, so a shove still throws the body.
        const glm::vec3 v = body->Velocity();
        if (m_CanMove && !body->IsKinematic() && (v.x != 0.0f || v.z != 0.0f) && !IsBraking())
            body->SetVelocity({0.0f, v.y, 0.0f});
        return;
    }
    const glm::vec3 n = glm::normalize(m_MoveDirection);
    body->SetVelocity({n.x * m_MaxSpeed, body->Velocity().y, n.z * m_MaxSpeed});
    body->AddForce(m_MoveDirection, platform::ForceMode::VelocityChange);
    const glm::vec3 v = body->Velocity();
    glm::vec3 horizontal(v.x, 0.0f, v.z);
    const float length = glm::length(horizontal);
    if (length > m_Speed) horizontal *= (length > 0.0f ? m_Speed / length : 0.0f);
    // Runners never jump. Driven at full speed into a product wedged against a shelf, the
    // contacts turn part of that speed into lift every step; kept, it adds up until the body
    // climbs the shelf or is thrown into the air. A driven body keeps no upward speed.
    body->SetVelocity({horizontal.x, std::min(v.y, 0.0f), horizontal.z});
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
