#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::utils {

/// Hosts timed sequences for objects that cannot run them (data assets). Lives on a
/// scene object of its own that survives scene changes.
class SequenceHost : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// The host, created on first use (or again after it was destroyed).
    static SequenceHost& Instance();

private:
    static inline platform::Ref<SequenceHost> s_Instance;
};

}  // namespace com::zarvo::cartbrawl::utils
