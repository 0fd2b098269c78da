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

protected:
    platform::Sequence DoIntro() override;

private:
    platform::Ref<platform::SceneObject> m_Arrow;
};

}  // namespace com::zarvo::cartbrawl::character
