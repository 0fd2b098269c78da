#pragma once
#include "cartbrawl/character/CharacterIntro.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::character {

/// The player's intro also shows an arrow over the character during the walk and 2 s after.
class CharacterPlayerIntro : public CharacterIntro {
public:
    static void Register(platform::TypeRegistry& registry);
    void Start() override;
    void OnEnable() override;

protected:
    platform::Sequence DoIntro() override;

private:
    platform::Sequence HideArrowLater();
    void ShowArrow(bool shown);

    platform::Ref<platform::SceneObject> m_Arrow;
    bool m_arrowShown = false;
};

}  // namespace com::zarvo::cartbrawl::character
