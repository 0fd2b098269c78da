#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::character {

/// An authored display name for a character.
class CharacterName : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    const std::string& Name() const { return m_PlayerName; }

    std::string m_PlayerName;
};

}  // namespace com::zarvo::cartbrawl::character
