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

    bool m_RunIntro = true;
    platform::Ref<platform::SceneObject> m_IntroPosition;
    platform::Ref<platform::Animator> m_Animator;

private:
    glm::vec3 m_introPosition{0.0f};
    glm::vec3 m_initialPosition{0.0f};
    int m_introAnimationIndex = -1;
};

}  // namespace com::zarvo::cartbrawl::character
