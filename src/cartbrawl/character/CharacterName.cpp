/*
 * Registers the character name component and its single text field with the type registry, under
 * fixed string keys.
 */
#include "cartbrawl/character/CharacterName.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::character {

void CharacterName::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterName>("CharacterName").Field("m_PlayerName", &CharacterName::m_PlayerName);
}

}  // namespace com::zarvo::cartbrawl::character
