#pragma once
// Components and their lifecycle.
//
//  - `Awake` runs when the component comes to life on an object active in the hierarchy
//    (scene load, template copy, `AddComponent`); on an inactive object it waits for the
//    object's first activation. `OnEnable` follows when the component is enabled.
//  - `Start` runs once, at the beginning of the next update phase, before any `Update`
//    of that frame, and only once the component is enabled on an active object.
//  - `FixedUpdate` (each physics step), `Update` (each frame) and `LateUpdate` (after the
//    frame's updates) run only for started components that are enabled on active objects.
//  - Deactivating the object (or an ancestor) calls `OnDisable` and stops the component's
//    timed sequences. Disabling a `Behaviour` alone calls `OnDisable` and stops nothing.
//  - `Destroy` is deferred to the end of the frame (`OnDisable`, then `OnDestroy`); the
//    component vanishes from lookups at once and its timed sequences stop at once. Hooks
//    must not delete anything directly.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Sequence.h"
#include "platform/core/Tracked.h"

namespace platform {

class SceneObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Object() const { return *m_object; }
    Transform& GetTransform() const;

    /// Enabled switch; plain components are always enabled, `Behaviour` adds the switch.
    virtual bool Enabled() const { return true; }
    /// Enabled, on an object active in the hierarchy, and alive.
    bool IsActiveAndEnabled() const { return m_live; }
    /// False once the empty default `OnTriggerStay` ran: a pair staying in a trigger (every
    /// product lying in a drop area, every step) then skips this component.
    bool TakesTriggerStay() const { return !m_hasNoTriggerStay; }
    bool IsDestroyed() const { return m_destroyPending; }
    /// Back in the late-update walk after `PauseLateUpdate`, at its place in creation order;
    /// called from inside the late-update pass itself, it is called from the next frame on.
    /// Public so that what a paused component waits for can wake it.
    void ResumeLateUpdate();
    bool HasStarted() const { return m_started; }

    template <class T>
    T* GetComponent() const;

    /// The registered type of this component (null for an unregistered type).
    const TypeInfo* Type() const;

    // Timed sequences owned by this component.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle& handle);
    void StopAllSequences();
    /// Whether a sequence this component started is still running (false once it finished
    /// or was stopped, and for an empty handle).
    bool IsSequenceRunning(SequenceHandle handle) const;

    /// Calls the registered method `method` of this component after `seconds` of game time.
    void Invoke(std::string_view method, float seconds);
    /// Cancels every pending delayed call of `method`.
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Hooks, all optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty defaults mark the component as not needing the per-frame call, so a
    // scene full of products pays nothing for hooks they never use. An override must not
    // call these base versions.
    virtual void FixedUpdate() { m_hasNoFixedUpdate = true; }
    virtual void Update() { m_hasNoUpdate = true; }
    virtual void LateUpdate() { m_hasNoLateUpdate = true; }
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) { m_hasNoTriggerStay = true; }
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// At once when the component (or its object) is destroyed; `OnDestroy` follows at the
    /// end of the frame. For an engine part that must stop using the component sooner.
    virtual void OnDestroyMarked() {}
    /// After an outside tool (the inspector, the driver) wrote one of its fields directly,
    /// for a component that must pass the new value on (a body built from it).
    virtual void OnValidate() {}
    virtual void OnApplicationPause(bool) {}

private:
    const std::vector<std::unique_ptr<Component>>& ObjectComponents() const;

protected:
    /// For `Behaviour`: switches the component on or off, running `OnEnable`/`OnDisable`.
    void ApplyEnabledChange();
    /// For a component whose `LateUpdate` has nothing to do for a while (an effect at rest):
    /// it leaves the per-frame walk until `ResumeLateUpdate`, so idle ones cost nothing.
    void PauseLateUpdate() { m_hasNoLateUpdate = true; }

private:
    friend class SceneObject;
    friend class World;

    SceneObject* m_object = nullptr;
    mutable const TypeInfo* m_type = nullptr;
    bool m_awoken = false;
    bool m_live = false;  // OnEnable ran and OnDisable has not
    bool m_started = false;
    bool m_destroyPending = false;
    bool m_inStartQueue = false;
    bool m_finalized = false;
    bool m_hasNoFixedUpdate = false;
    bool m_hasNoUpdate = false;
    bool m_hasNoLateUpdate = false;
    bool m_hasNoTriggerStay = false;
    std::uint64_t m_serial = 0;  // creation order, given by the world
};

/// A component with an enabled switch.
class Behaviour : public Component {
public:
    bool Enabled() const override { return m_enabled; }
    void SetEnabled(bool enabled);

private:
    bool m_enabled = true;
};

namespace detail {
/// What full casts found for one target type: per class of component met, whether it is
/// one and where its part of that type sits. Open addressing, at most half full.
struct CastTable {
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;  // from the component to the asked-for part; kNone: not one
    };
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    std::vector<Entry> slots;  // empty, or a power of two long
    std::size_t used = 0;

    static std::size_t SlotOf(const std::type_info* type, std::size_t mask) {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 40) & mask;
    }
    /// The entry for `type`, or null when no cast has been made for it yet.
    const Entry* Find(const std::type_info* type) const {
        if (slots.empty()) return nullptr;
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = SlotOf(type, mask);; i = (i + 1) & mask) {
            const Entry& e = slots[i];
            if (e.type == type) return &e;
            if (!e.type) return nullptr;
        }
    }
    void Remember(const std::type_info* type, std::ptrdiff_t offset);
};

/// `dynamic_cast<T*>(c)` for the lookups the scene makes every frame. Whether a component
/// of a given class is a T, and where its T part sits, never changes, so the answer of the
/// first full cast per class is kept and later lookups read it back.
template <class T>
T* ComponentCast(Component* c) {
    thread_local CastTable table;
    const std::type_info* type = &typeid(*c);
    if (const CastTable::Entry* e = table.Find(type))
        return e->offset == CastTable::kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e->offset);
    T* t = dynamic_cast<T*>(c);
    table.Remember(type, t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : CastTable::kNone);
    return t;
}
}  // namespace detail

template <class T>
T* Component::GetComponent() const {
    // The object's own walk, written against its list so that this header needs no more
    // than the component itself.
    for (const auto& c : ObjectComponents())
        if (!c->IsDestroyed())
            if (T* t = detail::ComponentCast<T>(c.get())) return t;
    return nullptr;
}

}  // namespace platform
