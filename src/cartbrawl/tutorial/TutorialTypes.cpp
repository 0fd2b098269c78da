/*
 * Gathers the registration of the tutorial's components in one call that passes the same registry
 * to each; a new tutorial component needs its line here.
 */
#include "cartbrawl/tutorial/TutorialTypes.h"

#include "cartbrawl/tutorial/TutorialController.h"
#include "cartbrawl/tutorial/TutorialMarkerController.h"
#include "cartbrawl/tutorial/TutorialProductRespawn.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::tutorial {

void RegisterTutorialTypes(platform::TypeRegistry& registry) {
    TutorialController::Register(registry);
    TutorialMarkerController::Register(registry);
    TutorialProductRespawn::Register(registry);
}

}  // namespace com::zarvo::cartbrawl::tutorial
