#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}
namespace com::zarvo::cartbrawl::data {
class Buff;
}

namespace com::zarvo::cartbrawl::character {

/// Shows the active boosts on the character: speed trails while the speed boost runs, and a
/// body that grows to 1.2 times its size in 1.5 s while the carry boost runs (and shrinks back).
class CharacterBuffFeedback : public platform::Behaviour {
public:
    static constexpr float c_CarryScale = 1.2f;
    static constexpr float c_ScaleDuration = 1.5f;

    static void Register(platform::TypeRegistry& registry);

    void UpdateSpeedBuffFeedback();
    void UpdateCarryBuffFeedback();
    void ChangeScale(const glm::vec3& from, const glm::vec3& to);
    const glm::vec3& OriginalScale() const { return m_originalScale; }

    void Start() override;
    void OnDestroy() override;

private:
    platform::Sequence DoChangeScale(glm::vec3 from, glm::vec3 to);

    data::Buff* m_SpeedBuff = nullptr;
    std::vector<platform::Ref<platform::SceneObject>> m_TrailRenderers;
    data::Buff* m_CarryBuff = nullptr;
    platform::Ref<platform::SceneObject> m_VirtualMan;
    platform::AnimationCurve m_CarryBuffAnimationCurve;

    glm::vec3 m_originalScale{1.0f};
    platform::SequenceHandle m_scaleSequence;
    bool m_subscribed = false;
};

}  // namespace com::zarvo::cartbrawl::character
