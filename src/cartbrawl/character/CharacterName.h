#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace com::zarvo::cartbrawl::character {

/// An authored display name for a character.
class CharacterName : public platform::Behaviour {
public:
    const std::string& Name() const { return m_PlayerName; }

    std::string m_PlayerName;
};

}  // namespace com::zarvo::cartbrawl::character
