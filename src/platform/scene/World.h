#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {

class SceneObject;
class Component;
struct ProjectSettings;

/// Every scene object and component of the running engine, in creation order, and the
/// lifecycle that the engine drives: awakening, starting, per-frame dispatch and the
/// deferred destruction queue. Nothing is removed from a list while it is walked;
/// destroyed entries are nulled and compacted at the end of the frame.
class World {
public:
    World();
    /// A world that never becomes `Current()`: the content loaders build into one to
    /// check data without touching the running scene.
    struct Detached {};
    explicit World(Detached);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool Exists();

    /// The project's settings (tags, layers, collision matrix); defaults until the engine
    /// hands over its own, which must outlive the world.
    const ProjectSettings& Settings() const;
    void UseSettings(const ProjectSettings& settings) { m_settings = &settings; }

    /// Creates an active object (a root, or under `parent`).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Deferred to the end of the frame; the object and everything below it vanish from
    /// lookups at once.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    /// Destroys now, running OnDisable/OnDestroy (scene unload and teardown). Called from a
    /// hook while the world walks its lists, it is deferred to the end of the frame.
    void DestroyImmediate(SceneObject& object);

    /// While a batch is open, new components wait to be awakened until it closes, so a
    /// loader can set every field and reference first.
    void BeginBatch();
    void EndBatch();

    /// Root objects in creation order (destroyed ones left out).
    std::vector<SceneObject*> Roots() const;
    /// All live objects in creation order.
    std::vector<SceneObject*> Objects() const;
    std::size_t ComponentCount() const;

    /// Every live component that is a T, in creation order.
    template <class T>
    std::vector<T*> FindAll() const;
    /// Changes whenever a component is added or destroyed: while it stays the same, every
    /// `FindAll` answers as it did last time (a system may keep what it found).
    std::uint64_t ComponentsVersion() const { return m_componentsVersion; }
    SceneObject* FindByName(const std::string& name) const;
    SceneObject* FindWithTag(const std::string& tag) const;

    // Delayed calls: `method` is a registered method of `target`, called after `seconds`
    // of game time.
    void Invoke(Component& target, std::string_view method, float seconds);
    /// Cancels every pending call of `method` on `target`, those due this frame included.
    void CancelInvoke(const Component& target, std::string_view method);
    bool IsInvoking(const Component& target, std::string_view method) const;

    // Driven by the engine, in frame order.
    /// Game time has advanced to `now`; calls made from now on are due relative to it.
    void SetGameTime(double now) { m_gameTime = now; }
    /// Makes the calls that are due, earliest first, in the order they were asked for.
    void RunDelayedCalls();
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    void SendApplicationPause(bool paused);
    /// Destroys every object that is not kept alive (scene change).
    void UnloadScene();
    void Clear();

private:
    friend class SceneObject;
    friend class Component;
    void Register(Component& component);
    /// Puts a component that left the late-update walk back in it (now, or at the start of
    /// the next pass when a walk is running).
    void RejoinLateUpdate(Component& component);
    void MergeLateJoiners();
    /// Puts a component that has just started into the per-frame walks, at its place in
    /// creation order (at the start of the next pass when one is running).
    void JoinFrameHooks(Component& component);
    void MergeHookJoiners();
    void Awaken(Component& component);
    void ActivateTree(SceneObject& object);
    /// `root`: the object just switched itself off (its own flag is already false).
    void DeactivateTree(SceneObject& object, bool root = false);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void MarkDestroyed(SceneObject& object);
    void Finalize(SceneObject& object);
    void Finalize(Component& component);
    void QueueStart(Component& component);
    /// Calls `hook` on every live component, in creation order (`startedOnly`: once started).
    template <class Hook>
    void Dispatch(bool startedOnly, Hook hook);
    /// Calls a per-frame hook on the started, live components of `list`; those found not to
    /// override it (`skip`) leave the list once no other pass is walking it.
    template <class Hook>
    void DispatchFrameHook(std::vector<Component*>& list, bool Component::*skip, Hook hook);

    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<Component*> m_components;  // creation order; null once destroyed
    // The components that may still have FixedUpdate, Update or LateUpdate, in creation order.
    std::vector<Component*> m_fixedUpdaters;
    std::vector<Component*> m_updaters;
    std::vector<Component*> m_lateUpdaters;
    std::vector<Component*> m_lateJoiners;  // waiting to rejoin the late-update walk
    std::vector<Component*> m_hookJoiners;  // started during a per-frame walk, waiting to join
    std::uint64_t m_nextSerial = 0;
    std::uint64_t m_componentsVersion = 1;
    // The matches of each type asked for, kept up to date as components come and go.
    struct FindCache {
        bool (*cast)(Component*, void**) = nullptr;
        std::vector<std::pair<Component*, void*>> items;
    };
    mutable std::unordered_map<std::type_index, FindCache> m_findCache;
    template <class T>
    static bool CastTo(Component* c, void** out);
    struct DelayedCall {
        Ref<Component> target;
        std::string method;
        double due;
        std::uint64_t order;
    };
    std::vector<DelayedCall> m_delayed;
    std::vector<DelayedCall> m_dueNow;  // the calls being made this frame, in order
    std::size_t m_dueNext = 0;
    std::uint64_t m_delayedOrder = 0;
    double m_gameTime = 0.0;
    const ProjectSettings* m_settings = nullptr;
    std::vector<Component*> m_startQueue;
    std::vector<SceneObject*> m_destroyObjects;
    std::vector<Component*> m_destroyComponents;
    std::vector<Component*> m_batch;
    int m_batchDepth = 0;
    // Nesting of dispatch passes and flushes: nothing is deleted while one is running.
    int m_walking = 0;
    struct WalkGuard {
        explicit WalkGuard(World& w) : world(w) { ++world.m_walking; }
        ~WalkGuard() { --world.m_walking; }
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;
        World& world;
    };
    // Nesting of the per-frame walks alone: their lists may not grow while one runs.
    int m_hookWalks = 0;
    struct HookWalkGuard {
        explicit HookWalkGuard(World& w) : world(w) { ++world.m_hookWalks; }
        ~HookWalkGuard() { --world.m_hookWalks; }
        HookWalkGuard(const HookWalkGuard&) = delete;
        HookWalkGuard& operator=(const HookWalkGuard&) = delete;
        World& world;
    };
};

}  // namespace platform

#include "platform/scene/SceneObject.h"

namespace platform {
template <class T>
bool World::CastTo(Component* c, void** out) {
    T* t = detail::ComponentCast<T>(c);
    *out = t;
    return t != nullptr;
}

template <class T>
std::vector<T*> World::FindAll() const {
    // Systems ask every frame: the first call scans, later ones read the kept matches.
    auto [it, inserted] = m_findCache.try_emplace(std::type_index(typeid(T)));
    FindCache& cache = it->second;
    if (inserted) {
        cache.cast = &World::CastTo<T>;
        for (Component* c : m_components)
            if (c)
                if (T* t = detail::ComponentCast<T>(c)) cache.items.push_back({c, t});
    }
    std::vector<T*> out;
    out.reserve(cache.items.size());
    for (const auto& [component, typed] : cache.items)
        if (!component->IsDestroyed()) out.push_back(static_cast<T*>(typed));
    return out;
}
}  // namespace platform
