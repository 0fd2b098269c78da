#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/engine/EngineSystem.h"

namespace platform {
class Engine;
}
namespace com::zarvo::cartbrawl::character {
class Character;
}

namespace app {

/// Watches every character while a match runs and logs, once per character and match, one
/// that stands still for `stillSeconds` while it means to go somewhere (the player's, or an
/// AI whose agent has a destination it has not reached), one at a position that is not a
/// finite number, and one that left the world's bounds. Autoplay runs install it, so a
/// long unattended run reports what a person watching would have seen.
class CharacterWatch : public platform::EngineSystem {
public:
    CharacterWatch(platform::Engine& engine, float stillSeconds);
    static CharacterWatch& Install(platform::Engine& engine, float stillSeconds = 20.0f);

    void OnSceneLoaded() override;
    void AfterUpdate(float dt) override;

    /// Lines logged so far.
    int Reports() const { return m_reports; }

private:
    struct Track {
        platform::Ref<com::zarvo::cartbrawl::character::Character> character;
        glm::vec3 anchor{0.0f};
        float still = 0.0f;
        bool reported = false;
    };
    void Hook();
    Track& TrackOf(com::zarvo::cartbrawl::character::Character& c);

    platform::Engine& m_engine;
    float m_stillSeconds;
    bool m_hooked = false;
    bool m_running = false;
    std::vector<Track> m_tracks;
    int m_reports = 0;
};

}  // namespace app
