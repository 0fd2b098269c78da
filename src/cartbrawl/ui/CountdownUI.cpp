#include "cartbrawl/ui/CountdownUI.h"

#include <algorithm>
#include <string>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace com::zarvo::cartbrawl::ui {

void CountdownUI::Register(platform::TypeRegistry& registry) {
    registry.Component<CountdownUI>("CountdownUI")
        .Field("m_CounterLabel", &CountdownUI::m_CounterLabel)
        .Field("m_DoScaleAnimation", &CountdownUI::m_DoScaleAnimation)
        .Field("m_IsPaused", &CountdownUI::m_IsPaused)
        .Method("PauseCountdown", &CountdownUI::PauseCountdown)
        .Method("ResumeCountdown", &CountdownUI::ResumeCountdown);
}

void CountdownUI::StartCountdown(int seconds, std::function<void()> finishCallback) {
    if (platform::TextLabel* label = m_CounterLabel.Get()) label->SetText(std::to_string(seconds));
    Object().SetActive(true);
    StartSequence(CountdownSequence(seconds, std::move(finishCallback), ++m_starts));
}

platform::Sequence CountdownUI::CountdownSequence(int seconds, std::function<void()> finishCallback, unsigned start) {
    int current = seconds;
    OnUpdate.Invoke(current);
    while (current > 0) {
        float timeLeft = 1.0f;
        if (platform::TextLabel* label = m_CounterLabel.Get()) {
            label->SetText(std::to_string(current));
            label->GetTransform().SetLocalScale(glm::vec3(1.0f));
        }
        // A residue of float rounding is not time left: without the margin every second
        // would last one frame too long.
        while (timeLeft > 1e-4f) {
            timeLeft -= platform::Time::deltaTime();
            if (timeLeft <= 0.3f && m_DoScaleAnimation)
                if (platform::TextLabel* label = m_CounterLabel.Get())
                    label->GetTransform().SetLocalScale(glm::vec3(std::clamp(timeLeft / 0.3f, 0.0f, 1.0f)));
            co_await platform::NextFrame{};
        }
        while (m_IsPaused) co_await platform::NextFrame{};
        --current;
        OnUpdate.Invoke(current);
    }
    if (finishCallback) finishCallback();
    // A finish that starts this countdown again (or a newer start made while this one ran)
    // owns the display now: hiding it would kill the new count.
    if (start != m_starts) co_return;
    // Deactivating stops this very sequence: nothing may follow.
    Object().SetActive(false);
}

}  // namespace com::zarvo::cartbrawl::ui
