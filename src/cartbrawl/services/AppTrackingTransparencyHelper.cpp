/*
 * Makes the component known by name; it has no fields to publish.
 */
#include "cartbrawl/services/AppTrackingTransparencyHelper.h"

#include "platform/data/TypeRegistry.h"

void AppTrackingTransparencyHelper::Register(platform::TypeRegistry& registry) {
    registry.Component<AppTrackingTransparencyHelper>("AppTrackingTransparencyHelper");
}
