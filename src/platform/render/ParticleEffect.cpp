/*
 * Simulates particles without storing them: the state is little more than a clock, a stop time and
 * a seed, and `Particles` works out each live particle from these on request. `Play` resets the
 * clock and wakes `LateUpdate`, which advances it and puts the effect to rest when nothing is left
 * to show. Random values are hashes of seed, cycle and particle index, so asking twice in a frame
 * gives the same particles.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {
// Shared by all effects. Each single play takes the next number as its seed, so results depend on
// the order of plays in the process.
std::uint32_t g_playCount = 0;

// Mixes three numbers into one well-scattered value. Unsigned overflow wraps, so the result is the
// same on every run.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
// Maps the low 24 bits to 0..1, both ends included; a float holds 24 bits exactly.
float Unit(std::uint32_t h) { return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu); }
}  // namespace

void ParticleEffect::Register(TypeRegistry& registry) {
    registry.Component<ParticleEffect>("ParticleEffect")
        .Field("m_Color", &ParticleEffect::m_Color)
        .Field("m_Count", &ParticleEffect::m_Count)
        .Field("m_Duration", &ParticleEffect::m_Duration)
        .Field("m_Lifetime", &ParticleEffect::m_Lifetime)
        .Field("m_Speed", &ParticleEffect::m_Speed)
        .Field("m_Size", &ParticleEffect::m_Size)
        .Field("m_Spread", &ParticleEffect::m_Spread)
        .Field("m_Gravity", &ParticleEffect::m_Gravity)
        .Field("m_Loop", &ParticleEffect::m_Loop)
        .Field("m_PlayOnAwake", &ParticleEffect::m_PlayOnAwake)
        .Method("Play", &ParticleEffect::PlayWithChildren)
        .Method("Stop", &ParticleEffect::StopWithChildren);
}

void ParticleEffect::Awake() {
    if (m_PlayOnAwake)
        Play(false);
    else
        PauseLateUpdate();  // a scene holds many effects that wait to be played
}

void ParticleEffect::Play(bool withChildren) {
    if (withChildren) {
        // The list must contain this object's own effect, as the method returns right after it.
        // Passing false keeps each effect from walking its children again.
        for (ParticleEffect* e : Object().GetComponentsInChildren<ParticleEffect>(true)) e->Play(false);
        return;
    }
    m_playing = true;
    m_everPlayed = true;
    m_resting = false;
    // Needed because `Awake` or an earlier rest may have paused the updates.
    ResumeLateUpdate();
    m_elapsed = 0.0f;
    m_stoppedAt = -1.0f;
    m_seed = ++g_playCount;
}

void ParticleEffect::Stop(bool withChildren) {
    if (withChildren) {
        for (ParticleEffect* e : Object().GetComponentsInChildren<ParticleEffect>(true)) e->Stop(false);
        return;
    }
    // A single pass never counts as emitting beyond its duration: a burst (duration 0) stopped at
    // 0.3 s records 0, so its particles still die at `m_Lifetime`. A loop records the current
    // time.
    if (m_playing) m_stoppedAt = m_Loop ? m_elapsed : std::min(m_elapsed, std::max(m_Duration, 0.0f));
    m_playing = false;
}

void ParticleEffect::Clear(bool withChildren) {
    if (withChildren) {
        for (ParticleEffect* e : Object().GetComponentsInChildren<ParticleEffect>(true)) e->Clear(false);
        return;
    }
    // Must come before `m_resting` is cleared, or the time spent resting would be lost.
    m_elapsed = Elapsed();  // the clock stands still from here, as it does while never played
    m_resting = false;
    m_playing = false;
    m_everPlayed = false;
    m_stoppedAt = -1.0f;
}

void ParticleEffect::Detach() { Object().SetParent(nullptr, true); }

float ParticleEffect::CycleLength() const {
    // A burst that loops repeats once its particles have died.
    return m_Duration > 0.0f ? m_Duration : std::max(m_Lifetime, 1e-3f);
}

bool ParticleEffect::IsAlive() const {
    if (m_playing) return true;
    if (!m_everPlayed || m_stoppedAt < 0.0f) return false;
    // The last particle can have been emitted at the stop time at the latest, so after one more
    // lifetime all are gone.
    return m_elapsed < m_stoppedAt + m_Lifetime;
}

float ParticleEffect::Elapsed() const {
    return m_resting ? m_elapsed + static_cast<float>(Time::timeAsDouble() - m_restingSince) : m_elapsed;
}

void ParticleEffect::LateUpdate() {
    // Reached after `Clear`, which leaves the pausing to this next update.
    if (!m_everPlayed) {
        PauseLateUpdate();
        return;
    }
    m_elapsed += Time::deltaTime();
    // A single pass ends by itself once its last particle has died.
    if (m_playing && !m_Loop && m_elapsed >= std::max(m_Duration, 0.0f) + m_Lifetime) {
        // The stop time is set to the end of emission, so `IsAlive` below turns false and the
        // effect rests in this same frame.
        m_playing = false;
        m_stoppedAt = std::max(m_Duration, 0.0f);
    }
    // Nothing left to show: out of the per-frame walk until the next Play.
    if (!IsAlive()) {
        m_resting = true;
        m_restingSince = Time::timeAsDouble();
        PauseLateUpdate();
    }
}

std::vector<Particle> ParticleEffect::Particles() const {
    std::vector<Particle> out;
    if (!IsAlive() || m_Count <= 0 || m_Lifetime <= 0.0f) return out;
    const Transform& t = GetTransform();
    const glm::vec3 origin = t.Position();
    const glm::quat rotation = t.Rotation();
    const float cycle = CycleLength();
    const float emitEnd = m_stoppedAt >= 0.0f ? m_stoppedAt : m_elapsed;
    const float spread = glm::radians(std::clamp(m_Spread, 0.0f, 180.0f));
    // Only the cycles whose particles can still live.
    const int lastCycle = m_Loop ? static_cast<int>(std::floor(emitEnd / cycle)) : 0;
    // With duration 2, lifetime 1 and 7 s elapsed, (7 - 1 - 2) / 2 = 2, so a loop starts at cycle
    // 2 and skips those whose particles have all died.
    const int firstCycle = std::max(0, static_cast<int>(std::floor((m_elapsed - m_Lifetime - m_Duration) / cycle)));
    for (int c = firstCycle; c <= lastCycle; ++c) {
        for (int i = 0; i < m_Count; ++i) {
            // Four particles over 2 s leave at 0, 0.5, 1 and 1.5 s into the cycle; with duration 0
            // all leave at its start.
            const float emitted = static_cast<float>(c) * cycle + (m_Duration > 0.0f ? m_Duration * static_cast<float>(i) / static_cast<float>(m_Count) : 0.0f);
            // A particle due exactly at the stop time is dropped, except at time 0; otherwise
            // stopping a burst would wipe it out.
            if (emitted > emitEnd || (m_stoppedAt >= 0.0f && emitted >= m_stoppedAt && emitted > 0.0f)) continue;  // after Stop
            const float age = m_elapsed - emitted;
            if (age < 0.0f || age >= m_Lifetime) continue;
            // Each random value has its own key: 2i and 2i + 1 for the two angles, an altered seed
            // for the speed. The cosine is drawn evenly between cos(spread) and 1, which spreads
            // directions evenly over the cone instead of crowding its axis. At 60 degrees a draw
            // of 0.5 gives 0.75, about 41 degrees.
            const auto ci = static_cast<std::uint32_t>(c), ii = static_cast<std::uint32_t>(i);
            // A direction within the cone around the object's up.
            const float cosTheta = 1.0f - Unit(Hash(m_seed, ci, ii * 2u)) * (1.0f - std::cos(spread));
            const float phi = Unit(Hash(m_seed, ci, ii * 2u + 1u)) * 6.2831853f;
            const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
            const glm::vec3 dir = rotation * glm::vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
            // Between 75% and 125% of `m_Speed`.
            const float speed = m_Speed * (0.75f + 0.5f * Unit(Hash(m_seed ^ 0xABCDu, ci, ii)));
            Particle p;
            // Gravity pulls along world down, however the object is turned.
            p.position = origin + dir * speed * age + glm::vec3(0.0f, -0.5f * m_Gravity * age * age, 0.0f);
            p.age = age / m_Lifetime;
            p.size = m_Size * (1.0f - 0.5f * p.age);
            p.color = m_Color;
            p.color.a *= 1.0f - p.age;
            out.push_back(p);
        }
    }
    return out;
}

}  // namespace platform
