/*
 * Loads a team asset from authored data and turns team types back into their names. The type goes
 * through a custom decoder because it may be written in two forms; the colours and the material
 * are plain fields.
 */
#include "cartbrawl/character/CharacterTeam.h"

#include "platform/data/TypeRegistry.h"
#include "platform/render/Material.h"

namespace com::zarvo::cartbrawl::character {

namespace {

using TeamType = CharacterTeam::TeamType;

/// A team is named ("Team3") or given by its number (2).
void DecodeTeamType(TeamType& out, const platform::Json& v, platform::LoadContext& ctx) {
    if (platform::JsonIsNumber(v)) {
        int value = 0;
        platform::Decode(value, v, ctx);
        // Numbers count from 0 and names from 1, so 3 means `Team4`. A 4 is reported as a failure.
        if (value < 0 || value > 3) ctx.Fail("team number " + std::to_string(value) + " is not 0 to 3");
        out = static_cast<TeamType>(value);
        return;
    }
    platform::DecodeEnum(out, v, ctx,
                         {{"Team1", TeamType::Team1}, {"Team2", TeamType::Team2}, {"Team3", TeamType::Team3},
                          {"Team4", TeamType::Team4}});
}

}  // namespace

void CharacterTeam::Register(platform::TypeRegistry& registry) {
    registry.Asset<CharacterTeam>("CharacterTeam")
        .Custom("m_Type", [](CharacterTeam& t, const platform::Json& v, platform::LoadContext& ctx) {
            DecodeTeamType(t.m_Type, v, ctx);
        })
        .Field("m_Color", &CharacterTeam::m_Color)
        .Field("m_CharacterMaterial", &CharacterTeam::m_CharacterMaterial)
        .Field("m_ProductColor", &CharacterTeam::m_ProductColor);
}

std::string_view CharacterTeam::TypeName(TeamType type) {
    switch (type) {
        case TeamType::Team1: return "Team1";
        case TeamType::Team2: return "Team2";
        case TeamType::Team3: return "Team3";
        case TeamType::Team4: return "Team4";
    }
    // Reached only by a value that is none of the four enumerators; it then reads as the first
    // team.
    return "Team1";
}

}  // namespace com::zarvo::cartbrawl::character
