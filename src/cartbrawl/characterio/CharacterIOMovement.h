#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
class Rigidbody;
class SceneObject;
}  // namespace platform

namespace com::zarvo::characterio {

/// Turns a wanted direction into a turn of the visual model and a velocity of the
/// character's rigid body; brakes to rest over `m_TimeToStop` seconds when told to stop.
class CharacterIOMovement : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// Runs along the model's current facing and turns the model one step towards `dir`.
    void RunTowards(const glm::vec3& dir);
    /// Turns the model towards `dir` by at most the turning rate times the frame time.
    void RotateToDirection(const glm::vec3& dir);
    /// No wanted velocity any more; brakes over `m_TimeToStop`.
    void Stop();
    /// No wanted velocity and no horizontal velocity at once (vertical motion stays).
    void ForceStop();
    void LockMovement(bool autoStop);
    void UnlockMovement();
    /// The current speed becomes `MaxSpeed` × `modifier`.
    void AddSpeedModified(float modifier);
    /// Both the current and the top speed become `newSpeed`.
    void UpdateMaxSpeed(float newSpeed);

    /// The current speed: length of the wanted velocity and cap of the horizontal speed.
    float Speed() const { return m_Speed; }
    float MaxSpeed() const { return m_MaxSpeed; }
    void SetMaxSpeed(float speed) { m_MaxSpeed = speed; }
    float RotationSpeed() const { return m_RotationSpeed; }
    float TimeToStop() const { return m_TimeToStop; }
    platform::Rigidbody* Rigidbody() const { return m_rigidbody.Get(); }
    const glm::vec3& MoveDirection() const { return m_MoveDirection; }
    bool CanMove() const { return m_CanMove; }
    void SetCanMove(bool canMove) { m_CanMove = canMove; }
    /// Whether a braking sequence runs now.
    bool IsBraking() const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Authored values.
    float m_Speed = 3.0f;
    /// Radians per second.
    float m_RotationSpeed = 180.0f;
    platform::Ref<platform::SceneObject> m_Model;
    float m_TimeToStop = 0.8f;

private:
    platform::Sequence StopMovementTimed();

    float m_MaxSpeed = 3.0f;
    /// Every braking sequence still running: a new drag cancels them all.
    std::vector<platform::SequenceHandle> m_braking;
    platform::Ref<platform::Rigidbody> m_rigidbody;
    glm::vec3 m_MoveDirection{0.0f};
    bool m_CanMove = true;
};

}  // namespace com::zarvo::characterio
