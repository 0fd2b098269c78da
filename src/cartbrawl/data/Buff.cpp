/*
 * Takes a boost from being switched on to its end. SetIsActive(true) hooks StartDeactivation to
 * the match start, which later hands Countdown to the sequence host. When the countdown runs out
 * it goes back through SetIsActive(false), so a natural end and a manual switch-off raise the same
 * finish event.
 */
#include "cartbrawl/data/Buff.h"

#include "cartbrawl/core/GameController.h"
#include "cartbrawl/utils/SequenceHost.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::data {

void Buff::Register(platform::TypeRegistry& registry) {
    registry.Asset<Buff>("Buff")
        .Field("m_IsActive", &Buff::m_IsActive)
        .Field("m_Value", &Buff::m_Value)
        .Field("m_Length", &Buff::m_Length)
        .Property("IsActive", &Buff::IsActive, &Buff::SetIsActive);
}

void Buff::SetIsActive(bool active) {
    m_IsActive = active;
    if (active) {
        if (core::GameController* controller = core::GameController::Instance())
            controller->OnGameStart.AddListener(this, &Buff::StartDeactivation);
        else
            platform::Log::Error("Buff " + Name() + " was switched on with no match controller to start it");
        OnBuffActivated.Invoke();
    } else {
        OnBuffFinished.Invoke();
    }
}

void Buff::StartDeactivation() {
    // Unhooked first, so the next match start does not launch a second countdown for the same
    // activation.
    if (core::GameController* controller = core::GameController::Instance())
        controller->OnGameStart.RemoveListener(this, &Buff::StartDeactivation);
    utils::SequenceHost::Instance().StartSequence(Countdown());
}

platform::Sequence Buff::Countdown() {
    // Counts on a copy, so m_Length stays whole for the next use. A length of 3 raises 3, 2, 1, 0
    // over three seconds; a length of 0 raises a single 0 and ends without waiting.
    int counter = m_Length;
    OnBuffCountdown.Invoke(counter);
    while (counter > 0) {
        co_await platform::WaitSeconds{1.0f};
        --counter;
        OnBuffCountdown.Invoke(counter);
    }
    SetIsActive(false);
    platform::Log::Info("Buff " + Name() + " is over");
}

std::string Buff::Name() const {
    const std::string& path = AssetPath();
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace com::zarvo::cartbrawl::data
