#include "cartbrawl/character/CharacterPlayerIntro.h"

#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::character {

void CharacterPlayerIntro::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterPlayerIntro>("CharacterPlayerIntro")
        .Base<CharacterIntro>()
        .Field("m_Arrow", &CharacterPlayerIntro::m_Arrow);
}

void CharacterPlayerIntro::Start() {
    ChoosePose();
    ShowArrow(false);
}

void CharacterPlayerIntro::OnEnable() {
    CharacterIntro::OnEnable();
    // Switched off while the arrow showed, the arrow's timer went with the object.
    if (m_arrowShown && !IsIntroRunning()) StartSequence(HideArrowLater());
}

void CharacterPlayerIntro::ShowArrow(bool shown) {
    m_arrowShown = shown;
    if (platform::SceneObject* arrow = m_Arrow.Get()) arrow->SetActive(shown);
}

platform::Sequence CharacterPlayerIntro::DoIntro() {
    ShowArrow(true);
    // A walk cut short by the match start returns early; the arrow still stays 2 s after it.
    co_await Walk();
    co_await HideArrowLater();
}

platform::Sequence CharacterPlayerIntro::HideArrowLater() {
    co_await platform::WaitSeconds{2.0f};
    ShowArrow(false);
}

}  // namespace com::zarvo::cartbrawl::character
