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
    if (platform::SceneObject* arrow = m_Arrow.Get()) arrow->SetActive(false);
}

platform::Sequence CharacterPlayerIntro::DoIntro() {
    if (platform::SceneObject* arrow = m_Arrow.Get()) arrow->SetActive(true);
    co_await Walk();
    co_await platform::WaitSeconds{2.0f};
    if (platform::SceneObject* arrow = m_Arrow.Get()) arrow->SetActive(false);
}

}  // namespace com::zarvo::cartbrawl::character
