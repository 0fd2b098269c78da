#pragma once
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::utils {

/// Hides its object until enough matches have been finished.
class ObjectEnableStateByLevel : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    void Awake() override;

    int m_MinGamesPlayed = 0;
};

}  // namespace com::zarvo::cartbrawl::utils
