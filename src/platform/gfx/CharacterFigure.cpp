#include "platform/gfx/CharacterFigure.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {
constexpr float kHipHeight = 0.95f;
constexpr float kLegLength = 0.95f;
constexpr float kLegWidth = 0.26f;
constexpr float kShoulderHeight = 0.55f;  // above the hips
constexpr float kShoulderSide = 0.38f;
constexpr float kArmLength = 0.66f;
constexpr float kArmWidth = 0.2f;
constexpr float kTorsoCentre = 0.3f;  // above the hips
constexpr float kTorsoLength = 0.8f;
constexpr float kTorsoWidth = 0.62f;
constexpr float kHeadCentre = 0.8f;  // above the hips
constexpr float kHeadSize = 0.5f;
constexpr float kFallSeconds = 0.45f;

const glm::vec4 kSkin{0.98f, 0.80f, 0.66f, 1.0f};
const glm::vec4 kTrousers{0.22f, 0.24f, 0.32f, 1.0f};
const glm::vec4 kEyes{0.08f, 0.08f, 0.1f, 1.0f};

bool Has(const std::string& clip, const char* word) { return clip.find(word) != std::string::npos; }

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

glm::mat4 RotX(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(1, 0, 0)); }
glm::mat4 RotZ(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 0, 1)); }
glm::mat4 Move(const glm::vec3& v) { return glm::translate(glm::mat4(1.0f), v); }

// Every frame of the figure: where each part hangs from, in figure space.
struct Skeleton {
    glm::mat4 root, hips, torso, legs[2], arms[2];
};

Skeleton Build(const CharacterPose& p) {
    Skeleton s;
    s.root = Move(p.offset) * RotX(p.pitch);
    s.hips = s.root * Move({0, kHipHeight, 0});
    s.torso = s.hips * RotX(p.lean);
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        // A limb hangs down -y; turning it forward is a negative turn about x.
        s.legs[i] = s.hips * Move({side * 0.17f, 0, 0}) * RotX(-p.legSwing[i]);
        s.arms[i] = s.torso * Move({side * kShoulderSide, kShoulderHeight, 0}) * RotX(-p.armSwing[i]) * RotZ(side * p.armSpread[i]);
    }
    return s;
}

// A capsule of `length` (caps included) and `width` hanging down from a joint frame.
glm::mat4 Limb(const glm::mat4& joint, float length, float width) {
    return joint * Move({0, -length * 0.5f, 0}) * glm::scale(glm::mat4(1.0f), glm::vec3(width, length * 0.5f, width));
}
}  // namespace

CharacterPose CharacterFigure::Advance(const CharacterPoseInput& in, float dt) {
    dt = std::max(dt, 0.0f);
    m_clock += dt;
    const bool falling = in.falling || Has(in.clip, "fall");
    if (falling && !m_wasFalling) m_fallTime = 0.0f;
    if (falling) m_fallTime += dt;
    m_wasFalling = falling;

    // Running: the animator's run states say when; without a clip, the speed does. The
    // stride quickens and widens with the share of full speed.
    const bool running = in.clip.empty() ? in.speed > 0.05f : Has(in.clip, "run");
    const float share = in.speedMultiplier > 0.0f ? in.speedMultiplier : in.speed / 4.0f;
    const float run = running ? std::clamp(share, 0.35f, 1.0f) : 0.0f;
    const float cadence = 1.1f + 1.4f * std::clamp(share, 0.0f, 2.0f);
    if (run > 0.0f) m_runPhase = std::fmod(m_runPhase + dt * glm::two_pi<float>() * cadence, glm::two_pi<float>());
    else m_runPhase = 0.0f;

    CharacterPose p;
    const float breath = std::sin(m_clock * glm::pi<float>());
    p.offset.y = 0.012f * breath;

    if (falling) {
        const float t = Smooth(m_fallTime / kFallSeconds);
        p.pitch = (in.fallFront ? 90.0f : -90.0f) * t;
        // Lying on the floor rather than through it.
        p.offset.y = 0.3f * t;
        p.armSpread[0] = p.armSpread[1] = 8.0f + 62.0f * t;
        p.armSwing[0] = p.armSwing[1] = (in.fallFront ? 40.0f : -20.0f) * t;
        p.legSwing[0] = 10.0f * t;
        p.legSwing[1] = -10.0f * t;
        p.headPitch = (in.fallFront ? -20.0f : 20.0f) * t;
        return p;
    }
    if (Has(in.clip, "getup")) {
        // Back up from lying on the front or the back.
        const float t = 1.0f - Smooth(in.phase);
        p.pitch = (Has(in.clip, "front") ? 90.0f : -90.0f) * t;
        p.offset.y = 0.3f * t;
        p.armSpread[0] = p.armSpread[1] = 8.0f + 40.0f * t;
        return p;
    }
    if (Has(in.clip, "push")) {
        // Wind up quickly to the hit, then ease back.
        const float ph = std::clamp(in.phase, 0.0f, 1.0f);
        const float k = ph < 0.35f ? Smooth(ph / 0.35f) : 1.0f - Smooth((ph - 0.35f) / 0.65f);
        p.lean = 28.0f * k;
        p.offset.z = 0.3f * k;
        p.armSwing[0] = p.armSwing[1] = 95.0f * k;
        p.armSpread[0] = p.armSpread[1] = 8.0f - 6.0f * k;
        p.legSwing[0] = 32.0f * k;
        p.legSwing[1] = -22.0f * k;
        return p;
    }
    const bool introClip = Has(in.clip, "intro");
    if (in.intro || introClip) {
        // The pose the clip names ("Intro1".."Intro3"), else the chosen number.
        int which = in.introPose;
        if (introClip && !in.clip.empty() && std::isdigit(static_cast<unsigned char>(in.clip.back()))) which = in.clip.back() - '1';
        switch (std::clamp(which, 0, 2)) {
        case 0:  // waving with the right arm
            p.armSwing[1] = 160.0f;
            p.armSpread[1] = 25.0f + 20.0f * std::sin(m_clock * 9.0f);
            break;
        case 1:  // both arms up, bouncing
            p.armSwing[0] = p.armSwing[1] = 170.0f;
            p.armSpread[0] = p.armSpread[1] = 22.0f;
            p.offset.y = 0.08f * std::abs(std::sin(m_clock * 6.0f));
            break;
        default:  // arms out, leaning back, proud
            p.armSpread[0] = p.armSpread[1] = 85.0f;
            p.lean = -8.0f;
            p.headPitch = -10.0f;
            break;
        }
        return p;
    }

    const bool angry = in.angry || Has(in.clip, "angry");
    if (angry) {
        // Fists on the hips, a little stamp.
        p.armSwing[0] = p.armSwing[1] = -25.0f;
        p.armSpread[0] = p.armSpread[1] = 40.0f;
        p.lean = 6.0f;
        p.legSwing[0] = 6.0f * std::max(0.0f, std::sin(m_clock * 5.0f));
    }
    if (run > 0.01f) {
        const float s = std::sin(m_runPhase);
        p.legSwing[0] = 42.0f * run * s;
        p.legSwing[1] = -42.0f * run * s;
        p.armSwing[0] = -36.0f * run * s;
        p.armSwing[1] = 36.0f * run * s;
        p.armSpread[0] = p.armSpread[1] = 10.0f;
        p.lean = 12.0f * run;
        p.offset.y = 0.07f * run * std::abs(std::cos(m_runPhase));
    }
    if (in.carrying || Has(in.clip, "carry")) {
        // The stack is held up over the head.
        p.armSwing[0] = p.armSwing[1] = 168.0f;
        p.armSpread[0] = p.armSpread[1] = 14.0f;
        p.lean = std::min(p.lean, 4.0f);
    }
    return p;
}

CharacterFigure::Landmarks CharacterFigure::Locate(const CharacterPose& pose) {
    const Skeleton s = Build(pose);
    Landmarks l;
    for (int i = 0; i < 2; ++i) {
        l.hands[i] = glm::vec3(s.arms[i] * glm::vec4(0, -kArmLength, 0, 1));
        l.feet[i] = glm::vec3(s.legs[i] * glm::vec4(0, -kLegLength, 0, 1));
    }
    const glm::mat4 head = s.torso * Move({0, kHeadCentre, 0}) * RotX(pose.headPitch);
    l.headTop = glm::vec3(head * glm::vec4(0, kHeadSize * 0.5f, 0, 1));
    return l;
}

void CharacterFigure::Emit(const CharacterPose& pose, const glm::mat4& feet, const glm::vec4& team, DrawList& out) {
    const Skeleton s = Build(pose);
    const glm::vec4 sleeve{glm::vec3(team) * 0.85f, team.a};
    auto add = [&](PrimitiveShape shape, const glm::mat4& local, const glm::vec4& color) {
        out.meshes.push_back({shape, feet * local, color});
    };
    for (int i = 0; i < 2; ++i) {
        add(PrimitiveShape::Capsule, Limb(s.legs[i], kLegLength, kLegWidth), kTrousers);
        add(PrimitiveShape::Capsule, Limb(s.arms[i], kArmLength, kArmWidth), sleeve);
        add(PrimitiveShape::Sphere, s.arms[i] * Move({0, -kArmLength, 0}) * glm::scale(glm::mat4(1.0f), glm::vec3(0.19f)), kSkin);
    }
    add(PrimitiveShape::Capsule,
        s.torso * Move({0, kTorsoCentre, 0}) * glm::scale(glm::mat4(1.0f), glm::vec3(kTorsoWidth, kTorsoLength * 0.5f, kTorsoWidth * 0.8f)),
        team);
    const glm::mat4 head = s.torso * Move({0, kHeadCentre, 0}) * RotX(pose.headPitch);
    add(PrimitiveShape::Sphere, head * glm::scale(glm::mat4(1.0f), glm::vec3(kHeadSize)), kSkin);
    // Eyes on the front of the head show which way the character faces.
    for (float side : {-1.0f, 1.0f})
        add(PrimitiveShape::Sphere, head * Move({side * 0.09f, 0.04f, kHeadSize * 0.45f}) * glm::scale(glm::mat4(1.0f), glm::vec3(0.09f)), kEyes);
}

}  // namespace platform
