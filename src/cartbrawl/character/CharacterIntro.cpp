#include "cartbrawl/character/CharacterIntro.h"

#include <algorithm>

#include "cartbrawl/character/CharacterAnimationBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::character {

void CharacterIntro::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterIntro>("CharacterIntro")
        .Field("m_RunIntro", &CharacterIntro::m_RunIntro)
        .Field("m_IntroPosition", &CharacterIntro::m_IntroPosition)
        .Field("m_Animator", &CharacterIntro::m_Animator)
        .Method("Do", &CharacterIntro::Do)
        .Property("IntroPosition", &CharacterIntro::IntroPosition)
        .Property("InitialPosition", &CharacterIntro::InitialPosition)
        .Property("IntroAnimationIndex", &CharacterIntro::IntroAnimationIndex);
}

void CharacterIntro::Awake() {
    if (!m_RunIntro) return;
    platform::Transform& t = GetTransform();
    m_initialPosition = t.Position();
    if (platform::SceneObject* point = m_IntroPosition.Get()) {
        const glm::vec3 p = point->GetTransform().Position();
        m_introPosition = {p.x, m_initialPosition.y, p.z};
    } else {
        m_introPosition = m_initialPosition;
    }
    t.SetPosition(m_introPosition);
    if (glm::length(m_initialPosition - m_introPosition) > 1e-5f)
        t.SetRotation(platform::LookRotation(m_initialPosition - m_introPosition, platform::kUp));
    // The intro sets the speed parameters itself; the match start enables it again.
    if (auto* animation = GetComponent<CharacterAnimationBehaviour>()) animation->SetEnabled(false);
}

void CharacterIntro::OnEnable() { All.push_back(this); }
void CharacterIntro::OnDisable() { std::erase(All, this); }

void CharacterIntro::Start() { ChoosePose(); }

void CharacterIntro::ChoosePose() {
    std::vector<int> pool{0, 1, 2};
    for (const CharacterIntro* other : All) std::erase(pool, other->m_introAnimationIndex);
    // A fourth intro finds the pool empty: it repeats a pose rather than showing none.
    if (pool.empty()) pool = {0, 1, 2};
    m_introAnimationIndex = pool[static_cast<std::size_t>(platform::Random::Index(static_cast<int>(pool.size())))];
    if (platform::Animator* animator = m_Animator.Get()) {
        animator->SetFloat("IntroAnimation", static_cast<float>(m_introAnimationIndex));
        animator->SetBool("Intro", true);
    }
}

void CharacterIntro::Do() {
    if (platform::Animator* animator = m_Animator.Get()) animator->SetBool("Intro", false);
    StartSequence(DoIntro());
}

platform::Sequence CharacterIntro::DoIntro() { return Walk(); }

platform::Sequence CharacterIntro::Walk() {
    platform::Rigidbody* body = GetComponent<platform::Rigidbody>();
    if (m_RunIntro) {
        if (body) body->SetIsKinematic(true);
        if (platform::Animator* animator = m_Animator.Get()) {
            animator->SetFloat("Speed", 1.0f);
            animator->SetFloat("SpeedMultiplier", 0.8f);
        }
    }
    float t = 0.0f;
    do {
        t += platform::Time::deltaTime();
        if (m_RunIntro)
            GetTransform().SetPosition(m_introPosition + (m_initialPosition - m_introPosition) *
                                                             std::clamp(t / c_WalkDuration, 0.0f, 1.0f));
        co_await platform::NextFrame{};
    } while (t < c_WalkDuration);
    if (m_RunIntro) {
        if (platform::Animator* animator = m_Animator.Get()) animator->SetFloat("Speed", 0.0f);
        GetTransform().SetPosition(m_initialPosition);
        if (platform::Rigidbody* b = GetComponent<platform::Rigidbody>()) b->SetIsKinematic(false);
    }
}

}  // namespace com::zarvo::cartbrawl::character
