#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/core/Tracked.h"

namespace platform {

/// A weak reference to a scene object, component or asset. It reads as null once its
/// target has been deleted (destroyed objects are deleted at the end of their frame),
/// so it is safe to keep across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_target(target) {
        if (target) m_lifeline = static_cast<const Tracked*>(target)->Lifeline();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return (m_target && !m_lifeline.expired()) ? m_target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { *this = Ref(); }

private:
    T* m_target = nullptr;
    std::weak_ptr<const char> m_lifeline;
};

}  // namespace platform
