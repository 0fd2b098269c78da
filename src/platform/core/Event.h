#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Tracked.h"

namespace platform {

/// A multicast callback list. Listeners are added by (owner, member function) or by an
/// opaque key with a function, and removed the same way. Raising works on a snapshot:
/// a handler may add or remove handlers, itself included; a handler removed during the
/// raise still runs in it unless its owner has been deleted meanwhile.
template <class... Args>
class Event {
public:
    using Key = const void*;

    template <class T>
    void Add(T* owner, void (T::*method)(Args...)) {
        Slot slot = MakeSlot(owner, method);
        slot.fn = [owner, method](Args... args) { (owner->*method)(args...); };
        m_slots.push_back(std::move(slot));
    }
    template <class T>
    void Remove(T* owner, void (T::*method)(Args...)) {
        const Slot probe = MakeSlot(owner, method);
        EraseFirst([&](const Slot& s) { return s.key == probe.key && s.method == probe.method; });
    }
    /// Adds a function under `key` (any stable address, such as the subscriber's `this`).
    void Add(Key key, std::function<void(Args...)> fn) {
        Slot slot;
        slot.key = key;
        slot.fn = std::move(fn);
        m_slots.push_back(std::move(slot));
    }
    /// Removes the first listener added under `key` with a function.
    void Remove(Key key) {
        EraseFirst([&](const Slot& s) { return s.key == key && s.method == MethodBytes{}; });
    }
    /// Removes every listener added under `key`, by method or by function.
    void RemoveAll(Key key) {
        std::erase_if(m_slots, [&](const Slot& s) { return s.key == key; });
    }
    void Clear() { m_slots.clear(); }
    bool Empty() const { return m_slots.empty(); }
    std::size_t Count() const { return m_slots.size(); }

    void Invoke(Args... args) const {
        if (m_slots.empty()) return;
        const std::vector<Slot> snapshot = m_slots;
        for (const Slot& s : snapshot) {
            if (s.tracked && s.lifeline.expired()) continue;
            s.fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Slot {
        Key key = nullptr;
        MethodBytes method{};
        bool tracked = false;
        std::weak_ptr<const char> lifeline;
        std::function<void(Args...)> fn;
    };

    template <class T, class M>
    static Slot MakeSlot(T* owner, M method) {
        static_assert(sizeof(M) <= sizeof(MethodBytes));
        Slot slot;
        slot.key = static_cast<const void*>(owner);
        std::memcpy(slot.method.data(), &method, sizeof(M));
        if constexpr (std::is_base_of_v<Tracked, T>) {
            // a deleted owner is skipped rather than called through a dangling pointer
            slot.tracked = true;
            slot.lifeline = static_cast<const Tracked*>(owner)->Lifeline();
        }
        return slot;
    }
    template <class Pred>
    void EraseFirst(Pred pred) {
        for (auto it = m_slots.begin(); it != m_slots.end(); ++it)
            if (pred(*it)) {
                m_slots.erase(it);
                return;
            }
    }

    std::vector<Slot> m_slots;
};

}  // namespace platform
