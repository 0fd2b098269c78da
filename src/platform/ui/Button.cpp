#include "platform/ui/Button.h"

namespace platform {

void Button::Click() {
    if (!m_Interactable || !IsActiveAndEnabled()) return;
    m_OnClick.Invoke();
}

}  // namespace platform
