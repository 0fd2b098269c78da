#pragma once
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}
namespace com::zarvo::cartbrawl::data {
class Buff;
}

namespace com::zarvo::cartbrawl::ui {

/// The pre-match boost choice: speed, carry, or none.
class BuffScreen : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// Raised once the player picked a boost or none; the screen then deactivates itself.
    platform::Event<> OnOptionSelected;

    void EnableSpeedBuff();
    void EnableCarryBuff();
    void NoBuff();

    void OnEnable() override;

private:
    void SwitchBothOff();
    void Finish();

    data::Buff* m_SpeedBuff = nullptr;
    data::Buff* m_CarryBuff = nullptr;
};

}  // namespace com::zarvo::cartbrawl::ui
