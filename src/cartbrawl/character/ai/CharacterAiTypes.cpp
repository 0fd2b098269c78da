#include "cartbrawl/character/ai/CharacterAiTypes.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::character::ai {

void RegisterCharacterAiTypes(platform::TypeRegistry& registry) {
    (void)registry;
}

}  // namespace com::zarvo::cartbrawl::character::ai
