/*
 * Registers the interface component types with the given registry in one call, so that callers
 * need not know each type's own Register function.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/VerticalLayout.h"

namespace platform {

void RegisterUiTypes(TypeRegistry& registry) {
    Canvas::Register(registry);
    RectTransform::Register(registry);
    TextLabel::Register(registry);
    Image::Register(registry);
    Button::Register(registry);
    VerticalLayout::Register(registry);
}

}  // namespace platform
