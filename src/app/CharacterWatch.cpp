/*
 * After each update of a running match, compares every character's position with the spot where it
 * last made progress and logs those that are lost or stuck. The controller's events switch the
 * checks on and off, and a scene load drops both the hook and the tracks. Tracks outlive the end
 * of play, so extra time does not log the same character again.
 */
#include "app/CharacterWatch.h"

#include <cmath>
#include <fmt/format.h>
#include <memory>

#include "cartbrawl/character/Character.h"
#include "cartbrawl/core/GameController.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/SceneObject.h"

namespace app {

using com::zarvo::cartbrawl::character::Character;
using com::zarvo::cartbrawl::core::GameController;

CharacterWatch::CharacterWatch(platform::Engine& engine, float stillSeconds)
    : m_engine(engine), m_stillSeconds(stillSeconds) {}

CharacterWatch& CharacterWatch::Install(platform::Engine& engine, float stillSeconds) {
    return static_cast<CharacterWatch&>(engine.AddSystem(std::make_unique<CharacterWatch>(engine, stillSeconds)));
}

// With m_hooked cleared, the next AfterUpdate subscribes to the controller it finds then.
void CharacterWatch::OnSceneLoaded() {
    m_hooked = false;
    m_running = false;
    m_tracks.clear();
}

// While there is no controller, m_hooked stays false and AfterUpdate tries again on the next
// frame.
void CharacterWatch::Hook() {
    GameController* controller = GameController::Instance();
    if (!controller) return;
    controller->OnGameStart.AddListener(this, [this] { m_running = true; });
    controller->OnGameEnd.AddListener(this, [this] { m_running = false; });
    controller->OnExtraStart.AddListener(this, [this] { m_running = true; });
    m_hooked = true;
}

// The reference points into m_tracks, and a later push_back may move the elements, so use it only
// until the next call.
CharacterWatch::Track& CharacterWatch::TrackOf(Character& c) {
    for (Track& t : m_tracks)
        if (t.character.Get() == &c) return t;
    m_tracks.push_back({&c, c.GetTransform().Position(), 0.0f, false});
    return m_tracks.back();
}

void CharacterWatch::AfterUpdate(float dt) {
    if (!m_hooked) Hook();
    if (!m_running) return;
    const double bound = m_engine.Settings().worldBound;
    for (Character* c : Character::All) {
        Track& t = TrackOf(*c);
        if (t.reported) continue;
        const glm::vec3 p = c->GetTransform().Position();
        const std::string& scene = m_engine.ActiveSceneName();
        // This test has to come first: comparisons with NaN are false, so such a position would
        // pass the bounds test and then count as standing still.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            platform::Log::Error(fmt::format("[CharacterWatch] \"{}\" in \"{}\" is at a position that is not a number",
                                             c->Object().Name(), scene));
        } else if (std::fabs(p.x) > bound || std::fabs(p.y) > bound || std::fabs(p.z) > bound) {
            platform::Log::Error(fmt::format("[CharacterWatch] \"{}\" in \"{}\" left the world at ({:.0f}, {:.0f}, {:.0f})",
                                             c->Object().Name(), scene, p.x, p.y, p.z));
        } else {
            // Only a character that means to go somewhere can be stuck: an AI waiting at
            // home with nothing to fetch, or lying knocked down, is not.
            const platform::NavMeshAgent* agent = c->GetComponent<platform::NavMeshAgent>();
            // A character without an agent always counts as heading somewhere. With a stopping
            // distance of 1, an agent 1.4 from its goal has arrived, and one 1.6 away is still
            // heading.
            const bool heading = !agent || (agent->IsActiveAndEnabled() && !agent->IsStopped() &&
                                            (agent->PathPending() ||
                                             agent->RemainingDistance() > agent->StoppingDistance() + 0.5f));
            // The anchor moves only after more than 0.25 of travel, so jitter on the spot still
            // adds up as standing, while a slow walk resets the timer.
            if (glm::distance(p, t.anchor) > 0.25f || !heading) {
                t.anchor = p;
                t.still = 0.0f;
            } else {
                t.still += dt;
            }
            // Skips the marking below, so the character is checked again next frame.
            if (t.still < m_stillSeconds) continue;
            const std::string towards =
                agent ? fmt::format(", {:.1f} m short of its destination", agent->RemainingDistance()) : std::string();
            platform::Log::Warning(fmt::format("[CharacterWatch] \"{}\" in \"{}\" has not moved for {:.0f} s at "
                                               "({:.1f}, {:.1f}, {:.1f}){}",
                                               c->Object().Name(), scene, m_stillSeconds, p.x, p.y, p.z, towards));
        }
        t.reported = true;
        ++m_reports;
    }
}

}  // namespace app
