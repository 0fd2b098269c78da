#include "cartbrawl/character/CharacterTeam.h"

namespace com::zarvo::cartbrawl::character {

std::string_view CharacterTeam::TypeName(TeamType type) {
    switch (type) {
        case TeamType::Team1: return "Team1";
        case TeamType::Team2: return "Team2";
        case TeamType::Team3: return "Team3";
        case TeamType::Team4: return "Team4";
    }
    return "Team1";
}

}  // namespace com::zarvo::cartbrawl::character
