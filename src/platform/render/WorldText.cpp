/*
 * Registers the 3D label with the inherited text fields and none of its own.
 */
#include "platform/render/WorldText.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

void WorldText::Register(TypeRegistry& registry) {
    registry.Component<WorldText>("WorldText").Base<TextComponent>();
}

}  // namespace platform
