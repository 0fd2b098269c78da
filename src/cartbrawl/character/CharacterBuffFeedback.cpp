/*
 * Shows two boosts on the character: one switches trail objects on and off, the other animates the
 * body's scale. The start and the end of a boost lead to the same handler, which asks IsActive
 * what to show, so that flag must be up to date when the events fire. Both ends of the scale
 * animation derive from the scale recorded in Start, and a single sequence handle keeps two
 * animations from writing the scale at once.
 */
#include "cartbrawl/character/CharacterBuffFeedback.h"

#include "cartbrawl/data/Buff.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::character {

void CharacterBuffFeedback::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterBuffFeedback>("CharacterBuffFeedback")
        .Field("m_SpeedBuff", &CharacterBuffFeedback::m_SpeedBuff)
        .Field("m_TrailRenderers", &CharacterBuffFeedback::m_TrailRenderers)
        .Field("m_CarryBuff", &CharacterBuffFeedback::m_CarryBuff)
        .Field("m_VirtualMan", &CharacterBuffFeedback::m_VirtualMan)
        .Field("m_CarryBuffAnimationCurve", &CharacterBuffFeedback::m_CarryBuffAnimationCurve)
        .Method("UpdateSpeedBuffFeedback", &CharacterBuffFeedback::UpdateSpeedBuffFeedback)
        .Method("UpdateCarryBuffFeedback", &CharacterBuffFeedback::UpdateCarryBuffFeedback);
}

void CharacterBuffFeedback::Start() {
    // Boosts are shared assets that outlive the scene: every subscription ends with this one.
    if (m_SpeedBuff) {
        m_SpeedBuff->OnBuffActivated.Add(this, &CharacterBuffFeedback::UpdateSpeedBuffFeedback);
        m_SpeedBuff->OnBuffFinished.Add(this, &CharacterBuffFeedback::UpdateSpeedBuffFeedback);
    }
    if (m_CarryBuff) {
        m_CarryBuff->OnBuffActivated.Add(this, &CharacterBuffFeedback::UpdateCarryBuffFeedback);
        m_CarryBuff->OnBuffFinished.Add(this, &CharacterBuffFeedback::UpdateCarryBuffFeedback);
    }
    m_subscribed = true;
    // Recorded before this component scales anything; a value read later could already include the
    // boost. Without a body it stays at 1.
    if (platform::SceneObject* body = m_VirtualMan.Get()) m_originalScale = body->GetTransform().LocalScale();
    // Brings the trails in line with the boost's present state, which no event would announce if
    // the boost was already running.
    UpdateSpeedBuffFeedback();
}

void CharacterBuffFeedback::OnDestroy() {
    // Without a completed Start nothing was added, so there is nothing to remove.
    if (!m_subscribed) return;
    if (m_SpeedBuff) {
        m_SpeedBuff->OnBuffActivated.Remove(this, &CharacterBuffFeedback::UpdateSpeedBuffFeedback);
        m_SpeedBuff->OnBuffFinished.Remove(this, &CharacterBuffFeedback::UpdateSpeedBuffFeedback);
    }
    if (m_CarryBuff) {
        m_CarryBuff->OnBuffActivated.Remove(this, &CharacterBuffFeedback::UpdateCarryBuffFeedback);
        m_CarryBuff->OnBuffFinished.Remove(this, &CharacterBuffFeedback::UpdateCarryBuffFeedback);
    }
}

void CharacterBuffFeedback::UpdateSpeedBuffFeedback() {
    // A missing boost counts as inactive and switches the trails off.
    const bool active = m_SpeedBuff && m_SpeedBuff->IsActive();
    for (const auto& trail : m_TrailRenderers)
        if (platform::SceneObject* t = trail.Get()) t->SetActive(active);
}

// With an original scale of 1 on each axis, activation animates from 1 to 1.2 and the end of the
// boost from 1.2 back to 1.
void CharacterBuffFeedback::UpdateCarryBuffFeedback() {
    const glm::vec3 big = c_CarryScale * m_originalScale;
    if (m_CarryBuff && m_CarryBuff->IsActive()) ChangeScale(m_originalScale, big);
    else ChangeScale(big, m_originalScale);
}

void CharacterBuffFeedback::ChangeScale(const glm::vec3& from, const glm::vec3& to) {
    // A change of direction takes over from the one still running.
    if (m_scaleSequence) StopSequence(m_scaleSequence);
    m_scaleSequence = StartSequence(DoChangeScale(from, to));
}

// Takes its vectors by value because the sequence outlives the call that starts it: a reference to
// the caller's local `big` would dangle after the first wait.
platform::Sequence CharacterBuffFeedback::DoChangeScale(glm::vec3 from, glm::vec3 to) {
    platform::SceneObject* body = m_VirtualMan.Get();
    // Nothing to animate when the body is already at its target, such as a boost ending on a body
    // that still has its original size.
    if (!body || body->GetTransform().LocalScale() == to) {
        m_scaleSequence = {};
        co_return;
    }
    float t = 0.0f;
    while (t < c_ScaleDuration) {
        // Time advances before the curve is read, so the last step can pass the end: 1.49 s plus a
        // 0.02 s frame evaluates the curve at about 1.007.
        t += platform::Time::deltaTime();
        // Not clamped: a curve that overshoots makes the body overshoot.
        if ((body = m_VirtualMan.Get()))
            body->GetTransform().SetLocalScale(from + (to - from) * m_CarryBuffAnimationCurve.Evaluate(t / c_ScaleDuration));
        // The body may be destroyed during the wait, so it is looked up again after each one.
        co_await platform::NextFrame{};
    }
    // Lands exactly on the target whatever the curve returned last; the equality test at the top
    // depends on this.
    if ((body = m_VirtualMan.Get())) body->GetTransform().SetLocalScale(to);
    m_scaleSequence = {};
}

}  // namespace com::zarvo::cartbrawl::character
