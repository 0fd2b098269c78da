/*
 * Adds the movement and pointer input components to the type registry by calling each class's own
 * Register function.
 */
#include "cartbrawl/characterio/CharacterIoTypes.h"

#include "cartbrawl/characterio/CharacterIOInput.h"
#include "cartbrawl/characterio/CharacterIOMovement.h"

namespace com::zarvo::characterio {

void RegisterCharacterIoTypes(platform::TypeRegistry& registry) {
    CharacterIOMovement::Register(registry);
    CharacterIOInput::Register(registry);
}

}  // namespace com::zarvo::characterio
