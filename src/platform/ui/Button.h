#pragma once
#include "platform/scene/AuthoredEvent.h"
#include "platform/scene/Component.h"

namespace platform {

class TypeRegistry;

/// A pressable area: its object's `RectTransform`. A pointer that goes down and comes up
/// inside it clicks it, raising `m_OnClick`, when it is interactable, enabled and active.
/// Only the topmost element under the pointer takes the press (later canvases by sorting
/// order, then later in the hierarchy's drawing order); an image with a raycast target
/// above a button covers it.
class Button : public Behaviour {
public:
    static void Register(TypeRegistry& registry);
    AuthoredEvent<> m_OnClick;
    bool m_Interactable = true;

    AuthoredEvent<>& OnClick() { return m_OnClick; }
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    /// Held down by the pointer now (for the pressed look).
    bool IsPressed() const { return m_pressed; }
    /// Clicks it as the pointer would (does nothing unless interactable, enabled and active).
    void Click();

    void OnDisable() override { m_pressed = false; }

private:
    friend class UiSystem;
    bool m_pressed = false;
};

}  // namespace platform
