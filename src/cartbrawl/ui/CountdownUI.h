#pragma once
#include <functional>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class TextLabel;
class TypeRegistry;
}  // namespace platform

namespace com::zarvo::cartbrawl::ui {

/// An on-screen countdown in whole seconds. The running count lives in its timed
/// sequence; a pause is honoured only between two seconds.
class CountdownUI : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// Told the current seconds each time the count changes, the first value and the final 0
    /// included. Subscribers add and remove themselves directly.
    platform::Event<int> OnUpdate;

    /// Shows `seconds`, activates this object and starts counting; `finishCallback` (may be
    /// empty) runs once in the frame the count reaches 0. A running count is not stopped.
    void StartCountdown(int seconds, std::function<void()> finishCallback);
    void PauseCountdown() { m_IsPaused = true; }
    void ResumeCountdown() { m_IsPaused = false; }
    bool IsPaused() const { return m_IsPaused; }
    platform::TextLabel* CounterLabel() const { return m_CounterLabel.Get(); }

private:
    // Parameters, not captures: the sequence outlives the call that starts it.
    platform::Sequence CountdownSequence(int seconds, std::function<void()> finishCallback, unsigned start);

    platform::Ref<platform::TextLabel> m_CounterLabel;
    bool m_DoScaleAnimation = false;
    bool m_IsPaused = false;
    /// Counts the starts, so a count that finishes knows whether a newer one took over.
    unsigned m_starts = 0;
};

}  // namespace com::zarvo::cartbrawl::ui
