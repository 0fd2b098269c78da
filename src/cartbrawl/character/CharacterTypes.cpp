#include "cartbrawl/character/CharacterTypes.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::character {

void RegisterCharacterTypes(platform::TypeRegistry& registry) {
    (void)registry;
}

}  // namespace com::zarvo::cartbrawl::character
