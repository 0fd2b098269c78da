#pragma once
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::ui {

/// A hint for someone who has not played yet ("drag to move" on the start screen): its
/// object stays shown only while no match has been played.
class FirstRunHint : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    void OnEnable() override;
};

}  // namespace com::zarvo::cartbrawl::ui
