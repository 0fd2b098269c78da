#pragma once
#include <memory>

namespace platform {

/// Base of everything a `Ref` can point at (scene objects, components, data assets).
/// The lifeline token expires when the object is deleted, so a stale reference reads as null.
class Tracked {
public:
    Tracked() : m_lifeline(std::make_shared<char>(0)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;

    std::weak_ptr<const char> Lifeline() const { return m_lifeline; }

private:
    std::shared_ptr<char> m_lifeline;
};

}  // namespace platform
