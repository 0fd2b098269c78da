#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/scene/World.h"

namespace platform {

void SceneObject::SetLayer(int layer) {
    if (layer == m_layer) return;
    m_layer = layer;
    m_transform.LayerChanged();
}

SceneObject::SceneObject(World& world, std::string name)
    : m_world(&world), m_transform(*this), m_name(std::move(name)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->m_parent)
        if (!o->m_activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active == m_activeSelf || m_destroyPending) return;
    const bool parentActive = !m_parent || m_parent->ActiveInHierarchy();
    if (!parentActive) {
        m_activeSelf = active;
        return;
    }
    if (active) {
        m_activeSelf = true;
        m_world->ActivateTree(*this);
    } else {
        // Dark before the first OnDisable: a hook below may not start a sequence on a
        // component whose sequences were already stopped by this walk.
        m_activeSelf = false;
        m_world->DeactivateTree(*this, true);
    }
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == m_parent || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // A dying subtree is deleted as one at the end of the frame; an object may not leave it.
    if (m_destroyPending) return;
    const glm::vec3 p = m_transform.Position();
    const glm::quat r = m_transform.Rotation();
    const bool wasActive = ActiveInHierarchy();
    if (m_parent) std::erase(m_parent->m_children, this);
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    m_transform.ParentChanged();
    if (worldPositionStays) m_transform.SetPositionAndRotation(p, r);
    if (parent && parent->m_destroyPending) {
        // Moved under an object on its way out: it goes with it, like the rest of the subtree.
        m_world->MarkDestroyed(*this);
        return;
    }
    const bool nowActive = ActiveInHierarchy();
    if (wasActive && !nowActive) {
        m_world->DeactivateTree(*this);  // went dark under an inactive parent
    } else if (!wasActive && nowActive) {
        m_world->ActivateTree(*this);
    }
}

int SceneObject::SiblingIndex() const {
    if (!m_parent) return 0;
    auto it = std::find(m_parent->m_children.begin(), m_parent->m_children.end(), this);
    return static_cast<int>(it - m_parent->m_children.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return o;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->m_parent)
        if (o == &ancestor) return true;
    return false;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_object = this;
    m_components.push_back(std::move(component));
    m_world->Register(c);
    return c;
}

}  // namespace platform
