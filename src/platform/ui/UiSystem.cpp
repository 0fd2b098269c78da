#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayout.h"

namespace platform {

namespace {
/// Walks an interface tree in drawing order (parents before children, siblings in order),
/// keeping the last element under the point: the one drawn on top.
void Visit(const SceneObject& o, const glm::vec2& p, Component*& top) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    if (const RectTransform* rect = o.GetComponent<RectTransform>()) {
        Component* candidate = nullptr;
        if (Button* b = o.GetComponent<Button>(); b && b->IsActiveAndEnabled()) candidate = b;
        if (Image* i = o.GetComponent<Image>(); !candidate && i && i->IsActiveAndEnabled() && i->RaycastTarget()) candidate = i;
        if (candidate && rect->ContainsScreenPoint(p)) top = candidate;
    }
    for (const SceneObject* child : o.Children()) Visit(*child, p, top);
}

Button* ButtonOf(Component* hit) {
    if (!hit) return nullptr;
    if (auto* b = dynamic_cast<Button*>(hit)) return b;
    // A graphic inside a button (its label's backing, an icon) presses the button.
    Button* b = hit->Object().GetComponentInParent<Button>();
    return b && b->IsActiveAndEnabled() ? b : nullptr;
}
}  // namespace

Component* UiSystem::HitTest(const glm::vec2& screen) const {
    std::vector<Canvas*> roots;
    for (Canvas* c : m_world.FindAll<Canvas>())
        if (c->IsActiveAndEnabled() && Canvas::RootOf(c->Object()) == c) roots.push_back(c);
    // Later sorting orders draw on top; equal ones in creation order.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    Component* top = nullptr;
    for (Canvas* c : roots) {
        Component* inCanvas = nullptr;
        Visit(c->Object(), screen, inCanvas);
        if (inCanvas) top = inCanvas;
    }
    return top;
}

void UiSystem::SampleInput() {
    const glm::vec2 p = Input::PointerPosition();
    if (Input::GetPointerDown()) {
        if (Button* old = m_pressed.Get()) old->m_pressed = false;
        m_pressed = nullptr;
        Button* b = ButtonOf(HitTest(p));
        if (b && b->Interactable()) {
            b->m_pressed = true;
            m_pressed = b;
        }
    }
    if (Input::GetPointerUp()) {
        Button* b = m_pressed.Get();
        m_pressed = nullptr;
        if (!b) return;
        b->m_pressed = false;
        // A click needs the release over the same button that took the press.
        if (ButtonOf(HitTest(p)) == b) b->Click();
    }
}

void UiSystem::RebuildLayouts() {
    for (VerticalLayout* l : m_world.FindAll<VerticalLayout>())
        if (l->IsActiveAndEnabled()) l->Rebuild();
}

void UiSystem::AfterUpdate(float) { RebuildLayouts(); }

void UiSystem::Render() { RebuildLayouts(); }

}  // namespace platform
