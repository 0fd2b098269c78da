#include "platform/scene/World.h"

#include <algorithm>
#include <cassert>
#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/SequenceScheduler.h"
#include "platform/data/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {
World* g_world = nullptr;
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

World::World() { g_world = this; }
World::World(Detached) {}
World::~World() {
    Clear();
    if (g_world == this) g_world = nullptr;
}

World& World::Current() {
    assert(g_world && "no engine is running");
    return *g_world;
}
bool World::Exists() { return g_world != nullptr; }

const ProjectSettings& World::Settings() const {
    static const ProjectSettings defaults;
    return m_settings ? *m_settings : defaults;
}

void World::Invoke(Component& target, std::string_view method, float seconds) {
    const TypeInfo* type = target.Type();
    if (!type || !type->FindMethod(method)) {
        Log::Error(fmt::format("Invoke: {} has no method \"{}\" callable by name",
                               type ? type->name : std::string("an unregistered component"), method));
        return;
    }
    m_delayed.push_back({Ref<Component>(&target), std::string(method), m_gameTime + std::max(0.0f, seconds),
                         m_delayedOrder++});
}

void World::CancelInvoke(const Component& target, std::string_view method) {
    auto matches = [&](const DelayedCall& d) { return d.target.Get() == &target && d.method == method; };
    std::erase_if(m_delayed, matches);
    // A call due this frame but not yet made is cancelled too.
    for (DelayedCall& d : m_dueNow)
        if (matches(d)) d.target = nullptr;
}

bool World::IsInvoking(const Component& target, std::string_view method) const {
    auto matches = [&](const DelayedCall& d) { return d.target.Get() == &target && d.method == method; };
    return std::any_of(m_delayed.begin(), m_delayed.end(), matches) ||
           std::any_of(m_dueNow.begin() + static_cast<std::ptrdiff_t>(m_dueNext), m_dueNow.end(), matches);
}

void World::RunDelayedCalls() {
    if (m_delayed.empty()) return;
    std::vector<DelayedCall>& due = m_dueNow;
    due.clear();
    m_dueNext = 0;
    std::erase_if(m_delayed, [&](const DelayedCall& d) {
        if (!d.target) return true;
        if (d.due > m_gameTime + kTimeEpsilon) return false;
        due.push_back(d);
        return true;
    });
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // By index and copied out: a call may cancel the ones after it, or invoke new ones.
    while (m_dueNext < due.size()) {
        const DelayedCall d = due[m_dueNext++];
        Component* c = d.target.Get();
        if (!c || c->IsDestroyed()) continue;
        if (const MethodInfo* m = c->Type()->FindMethod(d.method)) {
            if (m->arity == 0)
                m->invoke(*c, nullptr);
            else
                Log::Error(fmt::format("Invoke: method \"{}\" needs an argument", d.method));
        }
    }
    due.clear();
    m_dueNext = 0;
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    m_objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *m_objects.back();
    if (parent) o.SetParent(parent, false);
    return o;
}

void World::Register(Component& c) {
    ++m_componentsVersion;
    for (auto& [type, cache] : m_findCache) {
        void* typed = nullptr;
        if (cache.cast(&c, &typed)) cache.items.push_back({&c, typed});
    }
    c.m_serial = ++m_nextSerial;
    m_components.push_back(&c);
    // The per-frame walks take it once it has started: until then no pass may call it, and
    // a scene holds many components that never start (hidden screens, idle effects).
    // Added to an object that is already on its way out: it goes with it, unwoken.
    if (c.m_object->m_destroyPending) {
        c.m_destroyPending = true;
        return;
    }
    if (m_batchDepth > 0) {
        m_batch.push_back(&c);
        return;
    }
    if (c.m_object->ActiveInHierarchy()) Awaken(c);
}

void World::Awaken(Component& c) {
    if (c.m_awoken || c.m_destroyPending) return;
    c.m_awoken = true;
    c.Awake();
    if (c.Enabled() && c.m_object->ActiveInHierarchy() && !c.m_destroyPending) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
    if (c.m_live || c.m_destroyPending) return;
    c.m_live = true;
    QueueStart(c);
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    if (!c.m_live) return;
    c.m_live = false;
    c.OnDisable();
}

void World::QueueStart(Component& c) {
    if (c.m_started || c.m_inStartQueue) return;
    c.m_inStartQueue = true;
    m_startQueue.push_back(&c);
}

void World::BeginBatch() { ++m_batchDepth; }
void World::EndBatch() {
    if (--m_batchDepth > 0) return;
    std::vector<Component*> batch;
    batch.swap(m_batch);
    // Awake every component first so that OnEnable handlers find their companions awake.
    for (Component* c : batch)
        if (!c->m_destroyPending && c->m_object->ActiveInHierarchy()) {
            c->m_awoken = true;
            c->Awake();
        }
    for (Component* c : batch)
        if (c->m_awoken && c->Enabled() && c->m_object->ActiveInHierarchy()) EnableComponent(*c);
}

void World::ActivateTree(SceneObject& o) {
    if (!o.m_activeSelf || o.m_destroyPending) return;
    // Index loops: a hook may add components or children.
    for (std::size_t i = 0; i < o.m_components.size(); ++i) {
        Component& c = *o.m_components[i];
        if (m_batchDepth > 0 && !c.m_awoken) continue;
        if (!c.m_awoken)
            Awaken(c);
        else if (c.Enabled())
            EnableComponent(c);
        if (!o.ActiveInHierarchy()) return;  // a hook switched it off again
    }
    for (std::size_t i = 0; i < o.m_children.size(); ++i) ActivateTree(*o.m_children[i]);
}

void World::DeactivateTree(SceneObject& o, bool root) {
    if (!o.m_activeSelf && !root) return;  // already dark below: nothing of it is live
    for (std::size_t i = 0; i < o.m_components.size(); ++i) {
        Component& c = *o.m_components[i];
        DisableComponent(c);
        SequenceScheduler::Current().StopAllOf(&c);
    }
    for (std::size_t i = 0; i < o.m_children.size(); ++i) DeactivateTree(*o.m_children[i]);
}

void World::Destroy(SceneObject& o) {
    if (o.m_destroyPending) return;
    MarkDestroyed(o);
    m_destroyObjects.push_back(&o);
}

void World::MarkDestroyed(SceneObject& o) {
    o.m_destroyPending = true;
    ++m_componentsVersion;
    for (auto& c : o.m_components) {
        c->m_destroyPending = true;
        SequenceScheduler::Current().StopAllOf(c.get());
        c->OnDestroyMarked();
    }
    for (SceneObject* child : o.m_children) MarkDestroyed(*child);
}

void World::Destroy(Component& c) {
    if (c.m_destroyPending) return;
    c.m_destroyPending = true;
    ++m_componentsVersion;
    // its sequences end now: a wait due before the end of the frame must not resume a
    // component that is already gone from every lookup
    SequenceScheduler::Current().StopAllOf(&c);
    m_destroyComponents.push_back(&c);
    c.OnDestroyMarked();
}

void World::Finalize(Component& c) {
    if (c.m_live) {
        c.m_live = false;
        c.OnDisable();
    }
    SequenceScheduler::Current().StopAllOf(&c);
    if (c.m_awoken) c.OnDestroy();
    c.m_awoken = false;
    c.m_finalized = true;
}

void World::Finalize(SceneObject& o) {
    o.m_finalized = true;
    for (std::size_t i = 0; i < o.m_components.size(); ++i) Finalize(*o.m_components[i]);
    for (std::size_t i = 0; i < o.m_children.size(); ++i) Finalize(*o.m_children[i]);
}

void World::FlushDestroyed() {
    if (m_walking > 0) return;  // the outer flush, or the end of the frame, picks it up
    const WalkGuard walk(*this);
    // Hooks run during a flush may destroy more; keep going until nothing is queued.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        std::vector<Component*> comps;
        comps.swap(m_destroyComponents);
        std::vector<SceneObject*> objs;
        objs.swap(m_destroyObjects);
        for (Component* c : comps) Finalize(*c);
        for (SceneObject* o : objs) Finalize(*o);

        // Everything finalized leaves the dispatch lists in one pass, then is deleted.
        // A component added to a dying object after its components were finalized goes
        // with the object all the same.
        auto finalized = [](Component* c) { return c == nullptr || c->m_finalized || c->m_object->m_finalized; };
        std::erase_if(m_components, finalized);
        for (auto* list : {&m_fixedUpdaters, &m_updaters, &m_lateUpdaters, &m_lateJoiners, &m_hookJoiners})
            std::erase_if(*list, finalized);
        for (auto& [type, cache] : m_findCache)
            std::erase_if(cache.items, [&](const std::pair<Component*, void*>& e) { return finalized(e.first); });
        std::erase_if(m_startQueue, finalized);
        for (Component* c : comps) {
            SceneObject& owner = *c->m_object;
            std::erase_if(owner.m_components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        for (SceneObject* o : objs) {
            if (o->m_parent) std::erase(o->m_parent->m_children, o);
            o->m_parent = nullptr;
            o->m_children.clear();  // the whole subtree is flagged and goes below
        }
        std::erase_if(m_objects, [](const std::unique_ptr<SceneObject>& p) { return p->m_finalized; });
    }
}

void World::DestroyImmediate(SceneObject& o) {
    Destroy(o);
    // From inside a hook the lists being walked must stay whole: it waits for the flush.
    FlushDestroyed();
}

void World::UnloadScene() {
    for (SceneObject* root : Roots())
        if (!root->m_keepAlive) Destroy(*root);
    FlushDestroyed();
}

void World::Clear() {
    for (SceneObject* root : Roots()) Destroy(*root);
    FlushDestroyed();
    m_objects.clear();
    m_components.clear();
    m_fixedUpdaters.clear();
    m_updaters.clear();
    m_lateUpdaters.clear();
    m_lateJoiners.clear();
    m_hookJoiners.clear();
    m_findCache.clear();
    m_startQueue.clear();
    ++m_componentsVersion;
}

std::vector<SceneObject*> World::Roots() const {
    std::vector<SceneObject*> out;
    for (const auto& o : m_objects)
        if (!o->m_parent && !o->m_destroyPending) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> World::Objects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : m_objects)
        if (!o->m_destroyPending) out.push_back(o.get());
    return out;
}

std::size_t World::ComponentCount() const {
    return static_cast<std::size_t>(std::count_if(m_components.begin(), m_components.end(),
                                                  [](Component* c) { return c && !c->m_destroyPending; }));
}

SceneObject* World::FindByName(const std::string& name) const {
    for (const auto& o : m_objects)
        if (!o->m_destroyPending && o->Name() == name) return o.get();
    return nullptr;
}
SceneObject* World::FindWithTag(const std::string& tag) const {
    for (const auto& o : m_objects)
        if (!o->m_destroyPending && o->ActiveInHierarchy() && o->CompareTag(tag)) return o.get();
    return nullptr;
}

void World::RunStarts() {
    if (m_startQueue.empty()) return;
    const WalkGuard walk(*this);
    std::vector<Component*> queue;
    queue.swap(m_startQueue);
    for (Component*& c : queue) {
        if (!c || c->m_destroyPending || c->m_started) continue;
        if (!c->m_live) {  // disabled or inactive again: it starts when it next comes alive
            c->m_inStartQueue = false;
            continue;
        }
        c->m_started = true;
        c->m_inStartQueue = false;
        JoinFrameHooks(*c);
        c->Start();
    }
}

template <class Hook>
void World::Dispatch(bool startedOnly, Hook hook) {
    const WalkGuard walk(*this);
    // Only the components that existed when the pass began; newcomers wait for the next.
    const std::size_t n = m_components.size();
    for (std::size_t i = 0; i < n && i < m_components.size(); ++i) {
        Component* c = m_components[i];
        if (c && c->m_live && (c->m_started || !startedOnly) && !c->m_destroyPending) hook(*c);
    }
}

void World::JoinFrameHooks(Component& c) {
    if (m_hookWalks > 0) {
        m_hookJoiners.push_back(&c);
        return;
    }
    // In creation order; the newest start last, so most go to the end at once.
    const auto join = [&c](std::vector<Component*>& list) {
        if (list.empty() || (list.back() && list.back()->m_serial < c.m_serial)) {
            list.push_back(&c);
            return;
        }
        const auto at = std::find_if(list.begin(), list.end(), [&c](const Component* other) { return other && other->m_serial >= c.m_serial; });
        if (at == list.end() || *at != &c) list.insert(at, &c);
    };
    join(m_fixedUpdaters);
    join(m_updaters);
    // A component that paused its late update before it started stays out until it resumes.
    if (!c.m_hasNoLateUpdate) join(m_lateUpdaters);
}

void World::MergeHookJoiners() {
    std::vector<Component*> joiners;
    joiners.swap(m_hookJoiners);
    for (Component* c : joiners)
        if (!c->m_finalized) JoinFrameHooks(*c);
}

template <class Hook>
void World::DispatchFrameHook(std::vector<Component*>& list, bool Component::*skip, Hook hook) {
    if (!m_hookJoiners.empty() && m_hookWalks == 0) MergeHookJoiners();
    bool found = false;
    {
        const WalkGuard walk(*this);
        const HookWalkGuard hookWalk(*this);
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n && i < list.size(); ++i) {
            Component* c = list[i];
            if (!c || c->*skip) {
                found = true;
                continue;
            }
            if (c->m_live && c->m_started && !c->m_destroyPending) hook(*c);
            found = found || c->*skip;
        }
    }
    if (found && m_walking == 0) std::erase_if(list, [skip](Component* c) { return c == nullptr || c->*skip; });
}

void World::RunFixedUpdate() {
    DispatchFrameHook(m_fixedUpdaters, &Component::m_hasNoFixedUpdate, [](Component& c) { c.FixedUpdate(); });
}
void World::RunUpdate() {
    DispatchFrameHook(m_updaters, &Component::m_hasNoUpdate, [](Component& c) { c.Update(); });
}
void World::RejoinLateUpdate(Component& c) {
    m_lateJoiners.push_back(&c);
    if (m_walking == 0) MergeLateJoiners();
}

void World::MergeLateJoiners() {
    for (Component* c : m_lateJoiners) {
        // Paused again meanwhile, gone, or never left (its pause was not yet acted on).
        if (c->m_hasNoLateUpdate || c->m_finalized || std::find(m_lateUpdaters.begin(), m_lateUpdaters.end(), c) != m_lateUpdaters.end())
            continue;
        const auto at = std::find_if(m_lateUpdaters.begin(), m_lateUpdaters.end(),
                                     [c](const Component* other) { return other && other->m_serial > c->m_serial; });
        m_lateUpdaters.insert(at, c);
    }
    m_lateJoiners.clear();
}

void World::RunLateUpdate() {
    if (!m_lateJoiners.empty() && m_walking == 0) MergeLateJoiners();
    DispatchFrameHook(m_lateUpdaters, &Component::m_hasNoLateUpdate, [](Component& c) { c.LateUpdate(); });
}
void World::SendApplicationPause(bool paused) {
    Dispatch(false, [paused](Component& c) { c.OnApplicationPause(paused); });
}

}  // namespace platform
