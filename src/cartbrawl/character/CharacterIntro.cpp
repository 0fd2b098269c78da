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
        .Method("FinishWalk", &CharacterIntro::FinishWalk)
        .Property("IsWalkPending", &CharacterIntro::IsWalkPending)
        .Property("IsWalking", &CharacterIntro::IsWalking)
        .Property("IntroPosition", &CharacterIntro::IntroPosition)
        .Property("InitialPosition", &CharacterIntro::InitialPosition)
        .Property("IntroAnimationIndex", &CharacterIntro::IntroAnimationIndex);
}

void CharacterIntro::Awake() {
    if (!m_RunIntro) return;
    platform::Transform& t = GetTransform();
    m_initialPosition = t.Position();
    m_introPosition = m_initialPosition;
    // Without an intro point there is nowhere to walk from: the character keeps its place.
    platform::SceneObject* point = m_IntroPosition.Get();
    if (!point) return;
    const glm::vec3 p = point->GetTransform().Position();
    m_introPosition = {p.x, m_initialPosition.y, p.z};
    t.SetPosition(m_introPosition);
    m_walkState = WalkState::Waiting;
    if (glm::length(m_initialPosition - m_introPosition) > 1e-5f)
        t.SetRotation(platform::LookRotation(m_initialPosition - m_introPosition, platform::kUp));
    // The intro sets the speed parameters itself; the match start enables it again.
    if (auto* animation = GetComponent<CharacterAnimationBehaviour>()) animation->SetEnabled(false);
}

void CharacterIntro::OnEnable() {
    All.push_back(this);
    // Switching the object off ends its walk sequence; back on, it stands at its place.
    if (m_walkState == WalkState::Walking && !IsIntroRunning()) FinishWalk();
}
void CharacterIntro::OnDisable() { std::erase(All, this); }

void CharacterIntro::Start() { ChoosePose(); }

void CharacterIntro::ChoosePose() {
    // The match may already have started (a character switched on late): no pose to hold then.
    const bool hold = !m_poseReleased;
    std::vector<int> pool{0, 1, 2};
    for (const CharacterIntro* other : All) std::erase(pool, other->m_introAnimationIndex);
    // A fourth intro finds the pool empty: it repeats a pose rather than showing none.
    if (pool.empty()) pool = {0, 1, 2};
    m_introAnimationIndex = pool[static_cast<std::size_t>(platform::Random::Index(static_cast<int>(pool.size())))];
    if (platform::Animator* animator = m_Animator.Get()) {
        animator->SetFloat("IntroAnimation", static_cast<float>(m_introAnimationIndex));
        animator->SetBool("Intro", hold);
    }
}

void CharacterIntro::Do() {
    ReleasePose();
    m_introRun = StartSequence(DoIntro());
}

platform::Sequence CharacterIntro::DoIntro() { return Walk(); }

platform::Sequence CharacterIntro::Walk() {
    platform::Rigidbody* body = GetComponent<platform::Rigidbody>();
    if (m_RunIntro && m_walkState != WalkState::Done) {
        m_walkState = WalkState::Walking;
        if (body) body->SetIsKinematic(true);
        if (platform::Animator* animator = m_Animator.Get()) {
            animator->SetFloat("Speed", 1.0f);
            animator->SetFloat("SpeedMultiplier", 0.8f);
        }
    }
    const bool walks = m_walkState == WalkState::Walking;
    float t = 0.0f;
    do {
        // A walk cut short was already put at its end; what is left is only the wait.
        if (walks && m_walkState != WalkState::Walking) co_return;
        t += platform::Time::deltaTime();
        if (walks)
            GetTransform().SetPosition(m_introPosition + (m_initialPosition - m_introPosition) *
                                                             std::clamp(t / c_WalkDuration, 0.0f, 1.0f));
        co_await platform::NextFrame{};
    } while (t < c_WalkDuration);
    if (walks && m_walkState == WalkState::Walking) EndWalk();
}

void CharacterIntro::FinishWalk() {
    // A pose still held would keep the animator from running, pushing or falling.
    ReleasePose();
    if (m_walkState != WalkState::Done) EndWalk();
}

void CharacterIntro::ReleasePose() {
    m_poseReleased = true;
    if (platform::Animator* animator = m_Animator.Get()) animator->SetBool("Intro", false);
}

void CharacterIntro::EndWalk() {
    m_walkState = WalkState::Done;
    if (platform::Animator* animator = m_Animator.Get()) animator->SetFloat("Speed", 0.0f);
    GetTransform().SetPosition(m_initialPosition);
    if (platform::Rigidbody* body = GetComponent<platform::Rigidbody>()) {
        body->SetIsKinematic(false);
        body->SetVelocity(glm::vec3(0.0f));
    }
}

}  // namespace com::zarvo::cartbrawl::character
