#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class Animator;
class TypeRegistry;
}  // namespace platform

namespace com::zarvo::cartbrawl::character {

/// Places a character at its intro point when the level loads, holds one of three intro
/// poses, and walks it to its place in 2.2 s once the start countdown begins.
class CharacterIntro : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    static inline std::vector<CharacterIntro*> All;
    static constexpr float c_WalkDuration = 2.2f;

    /// Releases the pose and starts the walk.
    void Do();
    /// Ends a walk that has not reached its end, or never began, at once: the pose is
    /// released, the character stands at its place and its body is physical again. The match
    /// start calls it, so a countdown that is cut short never leaves a character between its
    /// two points.
    void FinishWalk();
    /// Whether the character still has to reach its place (waiting at its intro point or walking).
    bool IsWalkPending() const { return m_walkState != WalkState::Done; }
    /// Whether it is on its way from the intro point to its place now.
    bool IsWalking() const { return m_walkState == WalkState::Walking; }
    const glm::vec3& IntroPosition() const { return m_introPosition; }
    const glm::vec3& InitialPosition() const { return m_initialPosition; }
    int IntroAnimationIndex() const { return m_introAnimationIndex; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

protected:
    virtual platform::Sequence DoIntro();
    /// The walk itself, shared by the variants.
    platform::Sequence Walk();
    void ChoosePose();
    /// Whether the sequence `Do` started is still running (switching the object off ends it).
    bool IsIntroRunning() const { return IsSequenceRunning(m_introRun); }

    bool m_RunIntro = true;
    platform::Ref<platform::SceneObject> m_IntroPosition;
    platform::Ref<platform::Animator> m_Animator;

private:
    enum class WalkState { Waiting, Walking, Done };
    /// The last step of every walk, whether it ran its time or was cut short.
    void EndWalk();
    void ReleasePose();

    WalkState m_walkState = WalkState::Done;
    bool m_poseReleased = false;
    platform::SequenceHandle m_introRun;
    glm::vec3 m_introPosition{0.0f};
    glm::vec3 m_initialPosition{0.0f};
    int m_introAnimationIndex = -1;
};

}  // namespace com::zarvo::cartbrawl::character
