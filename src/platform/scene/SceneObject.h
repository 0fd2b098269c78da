#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Tracked.h"
#include "platform/scene/Transform.h"

namespace platform {

class Component;
class World;

/// An entity of the running scene: name, tag, layer, active flag, parent and ordered
/// children, a transform, components, and a keep-alive flag that survives scene loads.
/// Objects are created and destroyed through `World`.
class SceneObject : public Tracked {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& GetWorld() const { return *m_world; }
    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const;
    /// Activating runs `Awake`/`OnEnable` below; deactivating runs `OnDisable` and stops
    /// the timed sequences of every component below; those OnDisable calls already see the
    /// object inactive.
    void SetActive(bool active);

    bool KeepAlive() const { return m_keepAlive; }
    /// Keeps this object (a root) and its children across scene loads.
    void SetKeepAlive(bool keep) { m_keepAlive = keep; }
    bool IsDestroyed() const { return m_destroyPending; }

    SceneObject* Parent() const { return m_parent; }
    /// Re-parents; with `worldPositionStays` the world pose is kept, else the local one.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    const std::vector<SceneObject*>& Children() const { return m_children; }
    SceneObject* Child(std::size_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    SceneObject* Root();
    bool IsChildOf(const SceneObject& ancestor) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    /// First live component that is a T (base classes find derived ones).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// Self first, then ancestors.
    template <class T>
    T* GetComponentInParent() const;
    /// Self and descendants, depth first in sibling order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
    /// Adds a component built elsewhere (the type registry builds components by name).
    Component& Attach(std::unique_ptr<Component> component);

private:
    friend class World;
    friend class Component;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    World* m_world;
    Transform m_transform;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_keepAlive = false;
    bool m_destroyPending = false;
    bool m_finalized = false;
    SceneObject* m_parent = nullptr;
    std::vector<SceneObject*> m_children;
    std::vector<std::function<void()>> m_atTransformChange;  // see `Transform::CallAtChange`
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace platform

#include "platform/scene/Component.h"

namespace platform {

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : m_components)
        if (!c->IsDestroyed())
            if (T* t = detail::ComponentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (!c->IsDestroyed())
            if (T* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->m_parent)
        if (!o->m_destroyPending)
            if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (m_destroyPending || (!includeInactive && !m_activeSelf)) return;
    for (const auto& c : m_components)
        if (!c->IsDestroyed())
            if (T* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    for (const SceneObject* child : m_children) child->CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) {
        return out;
    }
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace platform
