#pragma once
#include "platform/core/Event.h"
#include "platform/core/Sequence.h"
#include "platform/data/DataAsset.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::data {

/// A temporary boost chosen before a match. Its countdown starts with the next match start
/// of the level it was chosen in and runs on the persistent sequence host, so neither the
/// match pause nor a scene change stops it.
class Buff : public platform::DataAsset {
public:
    static void Register(platform::TypeRegistry& registry);
    platform::Event<> OnBuffActivated;
    platform::Event<> OnBuffFinished;
    /// The seconds remaining: at the start of the countdown and once per second after.
    platform::Event<int> OnBuffCountdown;

    bool IsActive() const { return m_IsActive; }
    /// On: waits for the current match controller's start, then raises OnBuffActivated.
    /// Off: raises OnBuffFinished.
    void SetIsActive(bool active);
    float Value() const { return m_Value; }
    int Length() const { return m_Length; }

    /// Leaves the match start and runs the countdown on the sequence host.
    void StartDeactivation();
    /// The asset's name ("SpeedBuff" for "buffs/SpeedBuff").
    std::string Name() const;

private:
    platform::Sequence Countdown();

    bool m_IsActive = false;
    float m_Value = 0.0f;
    int m_Length = 0;
};

}  // namespace com::zarvo::cartbrawl::data
