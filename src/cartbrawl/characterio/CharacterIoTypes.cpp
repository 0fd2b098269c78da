#include "cartbrawl/characterio/CharacterIoTypes.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::characterio {

void RegisterCharacterIoTypes(platform::TypeRegistry& registry) {
    (void)registry;
}

}  // namespace com::zarvo::characterio
