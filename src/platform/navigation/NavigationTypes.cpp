/*
 * Registers the navigation components in the given registry, first the surface and then the agent.
 */
#include "platform/navigation/NavigationTypes.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"

namespace platform {

void RegisterNavigationTypes(TypeRegistry& registry) {
    NavMeshSurface::Register(registry);
    NavMeshAgent::Register(registry);
}

}  // namespace platform
