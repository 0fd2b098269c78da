#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform {
class Engine;
class World;
}  // namespace platform

namespace app {

class AutoplayBot;

/// Watches a running match for bodies that do not stay where they belong: a character
/// given no input that still slides, anything outside the arena's walls or below its floor,
/// a character thrown high, and a team's count changed by a character after the end.
/// Call `Sample` after every frame; `MarkEnd` when the match's end was raised.
class SteadinessWatch {
public:
    struct Report {
        /// Largest horizontal speed (m/s) of a character that had no input for a second.
        float maxIdleDrift = 0.0f;
        std::string driftWho;
        int outsideWalls = 0;  // frames x bodies found beyond a wall's inner face
        int belowFloor = 0;
        /// Highest point a character's origin reached above the floor, and who.
        float highest = 0.0f;
        std::string highestWho;
        float highestAt = 0.0f;  // game seconds since the first sample
        glm::vec3 highestWhere{0.0f};
        float driftAt = 0.0f;
        glm::vec3 driftWhere{0.0f};
        /// Products counted or taken away after the end that were in a character's stack
        /// (or counted) at the end, not in flight.
        int lateByCharacters = 0;
        /// Teams whose score differs after the end, for any reason.
        int lateScoreChanges = 0;
        std::string firstProblem;
    };

    /// Loads the scene with build index `scene`, lets `bot` play it to the end at 1/60 s a
    /// frame while watching, then watches `afterEnd` seconds more. `played` tells whether
    /// the match ended within `maxFrames`.
    /// `onFrame`, when given, hears the game time after every frame (for tracing a match).
    static Report Play(platform::Engine& engine, AutoplayBot& bot, int scene, float afterEnd, int maxFrames,
                       bool* played = nullptr, const std::function<void(float)>& onFrame = {});

    /// Reads the arena's inner walls (objects named "Wall ..." with a collider) and floor.
    explicit SteadinessWatch(platform::World& world);

    bool HasArena() const { return m_hasArena; }
    void Sample(float dt);
    void MarkEnd();
    const Report& Result() const { return m_report; }

private:
    struct Idle {
        const void* who = nullptr;
        float idleFor = 0.0f;
        glm::vec3 last{0.0f};
        bool seen = false;
    };
    void Note(const std::string& problem);
    void CheckLateCounts();

    bool m_hasArena = false;
    glm::vec2 m_innerMin{0.0f};
    glm::vec2 m_innerMax{0.0f};
    float m_floorTop = 0.0f;
    float m_time = 0.0f;
    std::vector<Idle> m_idle;
    bool m_ended = false;
    std::vector<int> m_scoresAtEnd;
    std::set<const void*> m_countedAtEnd;
    std::set<const void*> m_stackedAtEnd;
    std::set<const void*> m_lateSeen;
    Report m_report;
};

}  // namespace app
