#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace platform {

class TypeRegistry;

/// One live particle, as the renderer draws it.
struct Particle {
    glm::vec3 position{0.0f};  // world space
    float size = 0.0f;         // world units
    glm::vec4 color{1.0f};     // alpha fades out over the particle's life
    float age = 0.0f;          // 0 when emitted, 1 when it dies
};

/// A small particle burst or stream. Playing emits `m_Count` particles spread evenly over
/// `m_Duration` seconds (all at once when 0), again and again with `m_Loop`. Each flies from
/// the object's position in a random direction within `m_Spread` degrees of the object's up,
/// at `m_Speed`, falls with `m_Gravity` and lives `m_Lifetime` seconds. Particles follow the
/// object; detach the effect first to leave them where they were played. The state advances
/// in `LateUpdate`, and the particles are computed from it, so a run replays exactly.
class ParticleEffect : public Behaviour {
public:
    static void Register(TypeRegistry& registry);
    glm::vec4 m_Color{1.0f};
    int m_Count = 12;
    float m_Duration = 0.0f;
    float m_Lifetime = 1.0f;
    float m_Speed = 2.0f;
    float m_Size = 0.2f;
    float m_Spread = 60.0f;
    float m_Gravity = 0.0f;
    bool m_Loop = false;
    bool m_PlayOnAwake = false;

    /// Starts from the beginning, also on every `ParticleEffect` below when `withChildren`.
    void Play(bool withChildren = true);
    /// The same, with children, for authored wiring.
    void PlayWithChildren() { Play(true); }
    void StopWithChildren() { Stop(true); }
    /// Stops emitting; particles already out live their lives.
    void Stop(bool withChildren = true);
    /// Stops and removes every particle.
    void Clear(bool withChildren = true);
    /// Between `Play` and `Stop`, or until a single pass's last particle has died.
    bool IsPlaying() const { return m_playing; }
    /// Emitting, or particles still live.
    bool IsAlive() const;
    /// Seconds since the last `Play`.
    float Elapsed() const;
    /// Moves the effect's object to the scene root, keeping its world pose, so it stays
    /// where it is when its old parent moves or vanishes.
    void Detach();

    /// The live particles of this effect alone.
    std::vector<Particle> Particles() const;

    void Awake() override;
    void LateUpdate() override;

private:
    float CycleLength() const;
    bool m_playing = false;
    bool m_everPlayed = false;
    float m_elapsed = 0.0f;
    float m_stoppedAt = -1.0f;  // elapsed time at which emission stopped, -1 while emitting
    std::uint32_t m_seed = 0;
    // Once nothing is left to show the effect stops advancing; the game time then tells
    // how long it has rested.
    bool m_resting = false;
    double m_restingSince = 0.0;
};

}  // namespace platform
