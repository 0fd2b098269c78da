/*
 * Declares a display driven by events from two boost objects, with no per-frame update of its own.
 */
#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TextLabel;
class TypeRegistry;
}  // namespace platform
namespace com::zarvo::cartbrawl::data {
class Buff;
}

namespace com::zarvo::cartbrawl::ui {

/// The in-match display of the running boost and its remaining seconds.
class BuffUI : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    void Start() override;
    void OnDestroy() override;

private:
    void RefreshDisplay();
    // Receives the countdown of either boost and is not told which one sent it.
    void RefreshTimer(int secondsRemaining);

    // Either boost may be null; the display then works with the other alone.
    data::Buff* m_SpeedBuff = nullptr;
    data::Buff* m_CarryBuff = nullptr;
    platform::Ref<platform::SceneObject> m_Content;
    platform::Ref<platform::SceneObject> m_CarryIcon;
    platform::Ref<platform::SceneObject> m_SpeedIcon;
    platform::Ref<platform::TextLabel> m_Countdown;
};

}  // namespace com::zarvo::cartbrawl::ui
