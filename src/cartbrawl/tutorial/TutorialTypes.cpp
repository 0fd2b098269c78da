#include "cartbrawl/tutorial/TutorialTypes.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::tutorial {

void RegisterTutorialTypes(platform::TypeRegistry& registry) {
    (void)registry;
}

}  // namespace com::zarvo::cartbrawl::tutorial
