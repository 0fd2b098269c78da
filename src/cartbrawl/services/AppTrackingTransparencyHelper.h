#pragma once
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

/// Asks for tracking permission on platforms that require it; on Android there is nothing
/// to ask, so it does nothing.
class AppTrackingTransparencyHelper : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
};
