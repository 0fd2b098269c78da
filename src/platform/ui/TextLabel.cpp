/*
 * Registers the label type with the registry, naming TextComponent as its base.
 */
#include "platform/ui/TextLabel.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

void TextLabel::Register(TypeRegistry& registry) {
    registry.Component<TextLabel>("TextLabel").Base<TextComponent>();
}

}  // namespace platform
