#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/data/DataAsset.h"

namespace platform {
class TypeRegistry;
class Material;
}

namespace com::zarvo::cartbrawl::character {

/// One team of the arena: its identity, its colour (arrows, drop-area marks, the rival
/// marker), the material of its characters' bodies and the colour its grabbed products take.
class CharacterTeam : public platform::DataAsset {
public:
    static void Register(platform::TypeRegistry& registry);
    enum class TeamType : std::int32_t { Team1 = 0, Team2 = 1, Team3 = 2, Team4 = 3 };

    /// The enumerator's name, which is also what the score displays print ("Team3").
    static std::string_view TypeName(TeamType type);

    TeamType Type() const { return m_Type; }
    const platform::Color& Color() const { return m_Color; }
    platform::Material* CharacterMaterial() const { return m_CharacterMaterial; }
    const platform::Color& ProductColor() const { return m_ProductColor; }

    // Authored values, read through the properties above.
    TeamType m_Type = TeamType::Team1;
    platform::Color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    platform::Material* m_CharacterMaterial = nullptr;
    platform::Color m_ProductColor{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace com::zarvo::cartbrawl::character
