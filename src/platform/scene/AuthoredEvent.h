#pragma once
#include <any>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfo.h"
#include "platform/scene/Component.h"

namespace platform {

/// One listener wired in data: a component and a registered method, with an optional
/// authored constant argument.
struct AuthoredCall {
    Ref<Component> target;
    /// A listener on a scene object itself rather than a component: only "SetActive".
    Ref<SceneObject> objectTarget;
    const MethodInfo* method = nullptr;
    bool hasConstant = false;
    std::any constant;
};

/// Shows or hides a listener's object; out of line so this header needs only a declaration
/// of SceneObject.
void SetListenerObjectActive(SceneObject& object, bool active);

/// An event that scene authors wire in data and code may add listeners to. Data listeners
/// run first, in file order, then code listeners in the order they were added.
template <class... Args>
class AuthoredEvent {
public:
    using Key = typename Event<Args...>::Key;

    template <class T>
    void AddListener(T* owner, void (T::*method)(Args...)) { m_runtime.Add(owner, method); }
    template <class T>
    void RemoveListener(T* owner, void (T::*method)(Args...)) { m_runtime.Remove(owner, method); }
    void AddListener(Key key, std::function<void(Args...)> fn) { m_runtime.Add(key, std::move(fn)); }
    void RemoveListener(Key key) { m_runtime.Remove(key); }
    void RemoveAllListeners() { m_runtime.Clear(); }

    void AddPersistent(AuthoredCall call) { m_persistent.push_back(std::move(call)); }
    const std::vector<AuthoredCall>& Persistent() const { return m_persistent; }
    /// For the loader: filled once, before the scene starts.
    std::vector<AuthoredCall>& PersistentForLoading() { return m_persistent; }
    std::size_t ListenerCount() const { return m_persistent.size() + m_runtime.Count(); }

    void Invoke(Args... args) const {
        const std::vector<AuthoredCall> calls = m_persistent;
        for (const AuthoredCall& call : calls) {
            if (SceneObject* o = call.objectTarget.Get()) {
                SetListenerObjectActive(*o, std::any_cast<bool>(call.constant));
                continue;
            }
            Component* c = call.target.Get();
            if (!c || !call.method) continue;
            if (call.hasConstant) {
                call.method->invoke(*c, &call.constant);
            } else if (call.method->arity == 0) {
                call.method->invoke(*c, nullptr);
            } else if constexpr (sizeof...(Args) == 1) {
                const std::any arg(args...);
                call.method->invoke(*c, &arg);
            } else {
                Log::Error("authored event: method \"" + call.method->name + "\" needs an argument");
            }
        }
        m_runtime.Invoke(args...);
    }

private:
    std::vector<AuthoredCall> m_persistent;
    Event<Args...> m_runtime;
};

}  // namespace platform
