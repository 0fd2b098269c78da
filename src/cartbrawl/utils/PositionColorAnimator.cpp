/*
 * Plays a restartable move and colour blend on one object. Animate records the start and end once,
 * stops any run in progress and starts Animation, which steps once per frame, sets the exact end
 * values and then invokes m_OnFinish.
 */
#include "cartbrawl/utils/PositionColorAnimator.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/TextComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace com::zarvo::cartbrawl::utils {

void PositionColorAnimator::Register(platform::TypeRegistry& registry) {
    registry.Component<PositionColorAnimator>("PositionColorAnimator")
        .Field("m_Duration", &PositionColorAnimator::m_Duration)
        .Field("m_RelativePositionTo", &PositionColorAnimator::m_RelativePositionTo)
        .Field("m_PositionCurve", &PositionColorAnimator::m_PositionCurve)
        .Field("m_ColorTo", &PositionColorAnimator::m_ColorTo)
        .Field("m_ColorCurve", &PositionColorAnimator::m_ColorCurve)
        .Field("m_OnFinish", &PositionColorAnimator::m_OnFinish)
        .Method("Animate", &PositionColorAnimator::Animate);
}

void PositionColorAnimator::Animate() {
    Object().SetActive(true);
    // Captured on the first call only; a replay that interrupts a run would otherwise take a
    // half-way place and colour as its start. Later changes to m_RelativePositionTo therefore have
    // no effect on the end point.
    if (!m_isInitialized) {
        m_label = GetComponent<platform::TextComponent>();
        m_positionFrom = LocalPosition();
        m_positionTo = m_positionFrom + m_RelativePositionTo;
        if (platform::TextComponent* label = m_label.Get()) m_colorFrom = label->Color();
        m_isInitialized = true;
    }
    // Two live runs would both write the position and colour each frame.
    if (m_animation) StopSequence(m_animation);
    m_animation = StartSequence(Animation());
}

glm::vec3 PositionColorAnimator::LocalPosition() const {
    // An anchored position has only x and y, so z reads as 0 here and is dropped when written
    // back.
    if (const auto* rect = GetComponent<platform::RectTransform>()) return {rect->AnchoredPosition(), 0.0f};
    return GetTransform().LocalPosition();
}

void PositionColorAnimator::SetLocalPosition(const glm::vec3& position) {
    if (auto* rect = GetComponent<platform::RectTransform>()) rect->SetAnchoredPosition({position.x, position.y});
    else GetTransform().SetLocalPosition(position);
}

platform::Sequence PositionColorAnimator::Animation() {
    float counter = 0.0f;
    // A duration of zero or less skips the loop, and with it the division, and goes straight to
    // the end values.
    while (counter < m_Duration) {
        counter += platform::Time::deltaTime();
        // This can pass 1 on the last step: a counter of 1.9 plus a 0.2 s frame over 2 s gives
        // 1.05, where the curve holds its last key's value.
        const float t = counter / m_Duration;
        SetLocalPosition(m_positionFrom + (m_positionTo - m_positionFrom) *
                                                             std::clamp(m_PositionCurve.Evaluate(t), 0.0f, 1.0f));
        if (platform::TextComponent* label = m_label.Get())
            label->SetColor(m_colorFrom + (m_ColorTo - m_colorFrom) * std::clamp(m_ColorCurve.Evaluate(t), 0.0f, 1.0f));
        co_await platform::NextFrame{};
    }
    // The end is exact whatever the curves gave on the last frame.
    SetLocalPosition(m_positionTo);
    if (platform::TextComponent* label = m_label.Get()) label->SetColor(m_ColorTo);
    // Cleared before the event, so a listener that calls Animate starts a fresh run instead of
    // stopping the one that is still invoking it.
    m_animation = {};
    m_OnFinish.Invoke();
}

}  // namespace com::zarvo::cartbrawl::utils
