#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/gfx/DrawList.h"

namespace platform {

/// What a character's animator says this frame, read from the parameters the figure
/// binding names (see `CharacterFigureBinding`).
struct CharacterPoseInput {
    float speed = 0.0f;            // metres per second
    float speedMultiplier = 0.0f;  // 1 at full running speed
    bool carrying = false;
    bool falling = false;
    bool fallFront = false;
    bool intro = false;            // an intro pose is held
    int introPose = 0;             // 0..2
    bool angry = false;            // the angry idle
    /// The clip playing, lower case ("run", "push", "fallfront", "getupback", "intro2", ...),
    /// and where in it (0..1). Empty when there is no animator state to go by.
    std::string clip;
    float phase = 0.0f;
};

/// Joint angles of the figure, in degrees. Swing turns a limb about the body's side axis
/// (positive brings it forward: an arm at 180 points straight up); spread lifts it
/// sideways away from the body.
struct CharacterPose {
    glm::vec3 offset{0.0f};  // of the whole figure, figure space (metres)
    float pitch = 0.0f;      // whole figure about the feet; +90 lies face down, -90 on its back
    float lean = 0.0f;       // torso forward from the hips
    float legSwing[2] = {0.0f, 0.0f};  // left, right
    float armSwing[2] = {0.0f, 0.0f};
    float armSpread[2] = {8.0f, 8.0f};
    float headPitch = 0.0f;
};

/// A character drawn from primitives (legs, body, arms, head) and posed procedurally.
/// One figure per character: it keeps the run cycle and the fall between frames.
class CharacterFigure {
public:
    /// Height of the figure from its feet to the top of its head, in figure units.
    static constexpr float c_Height = 2.0f;

    /// Moves the figure's own clocks by `dt` and returns this frame's pose.
    CharacterPose Advance(const CharacterPoseInput& input, float dt);

    /// Appends the figure's meshes: `feet` maps figure space (feet at the origin, y up,
    /// facing +z) to the world; `team` colours the body.
    static void Emit(const CharacterPose& pose, const glm::mat4& feet, const glm::vec4& team, DrawList& out);

    /// Figure-space points of the joints the pose moves, for tests: the hands (ends of
    /// the arms), the feet, and the top of the head.
    struct Landmarks {
        glm::vec3 hands[2];
        glm::vec3 feet[2];
        glm::vec3 headTop;
    };
    static Landmarks Locate(const CharacterPose& pose);

private:
    float m_runPhase = 0.0f;  // radians of the stride
    float m_fallTime = 0.0f;  // seconds since the fall began
    bool m_wasFalling = false;
    float m_clock = 0.0f;
};

}  // namespace platform
