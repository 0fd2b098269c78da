/*
 * Binds the button's fields and its click to the type registry, and lets a click through only when
 * interactable, enabled and active.
 */
#include "platform/ui/Button.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

void Button::Register(TypeRegistry& registry) {
    registry.Component<Button>("Button")
        .Field("m_OnClick", &Button::m_OnClick)
        .Field("m_Interactable", &Button::m_Interactable)
        .Method("Click", &Button::Click);
}

void Button::Click() {
    if (!m_Interactable || !IsActiveAndEnabled()) return;
    m_OnClick.Invoke();
}

}  // namespace platform
