/*
 * Samples positions and scores after each frame and keeps the worst cases in one report. The
 * constructor derives the arena's bounds from its walls; Play then runs a bot's match, calling
 * Sample per frame and MarkEnd at the end. MarkEnd takes a snapshot of scores and products, and
 * while the watch is in its ended state Sample compares each frame with it. If the match resumes,
 * Play clears that state, and the next end takes a new snapshot.
 */
#include "app/SteadinessWatch.h"

#include "app/AutoplayBot.h"
#include "platform/engine/Engine.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterIntro.h"
#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/characterio/CharacterIOMovement.h"
#include "cartbrawl/core/GameController.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/TeamScore.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace app {

namespace ch = com::zarvo::cartbrawl::character;
namespace pr = com::zarvo::cartbrawl::product;

namespace {

// A character counts as still once it has had no input for this long (its braking is over).
constexpr float kSettleSeconds = 1.0f;
// Another character this close may be shoving it; that is play, not drift.
constexpr float kContactDistance = 1.4f;
// A body's centre this far past a wall's inner face is in the wall.
constexpr float kWallTolerance = 0.1f;
// Depth under the lowest wall bottom at which a body counts as below the floor.
constexpr float kBelowFloor = 0.5f;

bool HasNoInput(ch::Character& c) {
    // The walk-in before the match moves a character on purpose.
    if (const auto* intro = c.GetComponent<ch::CharacterIntro>(); intro && intro->IsWalking()) return false;
    // Tested before the push behaviour, so a held character counts as having no input even while
    // that reports a push or a fall.
    if (c.IsHeld()) return true;
    if (const auto* push = c.GetComponent<ch::CharacterPushBehaviour>(); push && (push->IsFalling() || push->IsBeingPushed()))
        return false;
    if (dynamic_cast<ch::CharacterPlayer*>(&c)) {
        const auto* movement = c.GetComponent<com::zarvo::characterio::CharacterIOMovement>();
        const glm::vec3& dir = movement ? movement->MoveDirection() : glm::vec3(0.0f);
        // Braking counts as input, so the idle time of a player starts only once the braking is
        // over.
        return dir == glm::vec3(0.0f) && !(movement && movement->IsBraking());
    }
    const auto* agent = c.GetComponent<platform::NavMeshAgent>();
    // Characters other than the player are judged by their navigation agent: no agent, or one that
    // is disabled, stopped or without a path, means no input.
    return !agent || !agent->Enabled() || agent->IsStopped() || !agent->HasPath();
}

glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }

}  // namespace

SteadinessWatch::SteadinessWatch(platform::World& world) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Each wall can only narrow these bounds. A side without a wall stays infinite, and the finite
    // test at the end then leaves the watch without an arena.
    glm::vec2 lo(-inf), hi(inf);
    std::vector<platform::Bounds> walls;
    for (platform::SceneObject* object : world.Objects()) {
        if (object->Name().rfind("Wall ", 0) != 0) continue;
        for (const auto* box : object->GetComponentsInChildren<platform::BoxCollider>(true))
            if (!box->IsTrigger()) walls.push_back(box->Bounds());
    }
    if (walls.empty()) return;
    glm::vec3 mid(0.0f);
    m_floorTop = inf;
    for (const platform::Bounds& b : walls) {
        mid += b.center;
        // The lowest wall bottom stands for the floor's height.
        m_floorTop = std::min(m_floorTop, b.Min().y);
    }
    mid /= static_cast<float>(walls.size());
    for (const platform::Bounds& b : walls) {
        const int axis = b.extents.x < b.extents.z ? 0 : 1;  // the wall is thin across this axis
        const float c = axis == 0 ? b.center.x : b.center.z;
        const float m = axis == 0 ? mid.x : mid.z;
        // The side of the walls' average centre decides which bound a wall sets. With extents x
        // 0.2 and z 10, centre x -8 and an average of 0, the wall is thin across x and lies on the
        // low side, so its inner face raises lo.x to -7.8. Index 1 of these vectors holds world z,
        // not y.
        if (c < m)
            lo[axis] = std::max(lo[axis], axis == 0 ? b.Max().x : b.Max().z);
        else
            hi[axis] = std::min(hi[axis], axis == 0 ? b.Min().x : b.Min().z);
    }
    m_hasArena = std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y);
    m_innerMin = lo;
    m_innerMax = hi;
}

SteadinessWatch::Report SteadinessWatch::Play(platform::Engine& engine, AutoplayBot& bot, int scene, float afterEnd,
                                              int maxFrames, bool* played, const std::function<void(float)>& onFrame) {
    constexpr float kFrame = 1.0f / 60.0f;
    bot.Reset();
    engine.RequestSceneLoad(scene);
    engine.Frame(kFrame);
    // Built after a frame has followed the load request, because the walls are read just once, in
    // the constructor.
    SteadinessWatch watch(engine.GetWorld());
    int frame = 0;
    while (!bot.Finished() && frame < maxFrames) {
        engine.Frame(kFrame);
        watch.Sample(kFrame);
        if (onFrame) onFrame(watch.m_time);
        ++frame;
    }
    if (played) *played = bot.Finished();
    // The end may be followed by extra time (a watched video resumes the match); only the
    // last end counts, and watching stops when the scene is left.
    namespace core = com::zarvo::cartbrawl::core;
    core::GameController* controller = core::GameController::Instance();
    // Also reached when the frames ran out before the bot finished; the loop below then does not
    // run, as both loops share maxFrames.
    watch.MarkEnd();
    int sinceEnd = 0;
    while (sinceEnd < static_cast<int>(afterEnd / kFrame) && frame < maxFrames) {
        engine.Frame(kFrame);
        ++frame;
        // The stored pointer is compared before it is used: once another controller is current,
        // the old one may be gone.
        if (core::GameController::Instance() != controller || !controller) break;
        // An unpaused controller means play goes on, so the wait starts over and the full afterEnd
        // span follows the last end.
        if (!controller->IsPaused()) {
            watch.m_ended = false;
            sinceEnd = 0;
        } else if (!watch.m_ended) {
            watch.MarkEnd();
        }
        watch.Sample(kFrame);
        if (onFrame) onFrame(watch.m_time);
        if (watch.m_ended) ++sinceEnd;
    }
    if (!watch.HasArena()) watch.Note("no arena walls found");
    return watch.Result();
}

void SteadinessWatch::Note(const std::string& problem) {
    if (m_report.firstProblem.empty()) m_report.firstProblem = problem;
}

void SteadinessWatch::Sample(float dt) {
    m_time += dt;
    const std::vector<ch::Character*> characters = ch::Character::All;

    for (ch::Character* c : characters) {
        const glm::vec3 p = c->GetTransform().Position();
        auto it = std::find_if(m_idle.begin(), m_idle.end(), [c](const Idle& i) { return i.who == c; });
        // A new character starts unseen, with no earlier position to measure a speed from.
        if (it == m_idle.end()) it = m_idle.insert(m_idle.end(), Idle{c, 0.0f, p, false});
        Idle& idle = *it;

        bool crowded = false;
        for (ch::Character* other : characters)
            if (other != c && glm::distance(Flat(other->GetTransform().Position()), Flat(p)) < kContactDistance)
                crowded = true;
        if (!HasNoInput(*c) || crowded) {
            // One frame of input or contact restarts the settling time, so a shoved character gets
            // a full second before its sliding counts.
            idle.idleFor = 0.0f;
        } else {
            idle.idleFor += dt;
            // A move of 0.01 m within a 1/60 s frame is a drift of 0.6 m/s. The test on dt keeps
            // the division from dividing by zero.
            if (idle.seen && idle.idleFor > kSettleSeconds && dt > 0.0f) {
                const float speed = glm::distance(Flat(p), Flat(idle.last)) / dt;
                if (speed > m_report.maxIdleDrift) {
                    m_report.maxIdleDrift = speed;
                    m_report.driftWho = c->Object().Name();
                    m_report.driftAt = m_time;
                    m_report.driftWhere = p;
                }
            }
        }
        idle.last = p;
        idle.seen = true;

        // Without walls the floor height keeps its initial 0, so heights are then measured from y
        // = 0.
        const float height = p.y - (std::isfinite(m_floorTop) ? m_floorTop : 0.0f);
        if (height > m_report.highest) {
            m_report.highest = height;
            m_report.highestWho = c->Object().Name();
            m_report.highestAt = m_time;
            m_report.highestWhere = p;
        }
    }

    if (m_hasArena) {
        auto check = [this](const platform::SceneObject& object, const char* kind) {
            const glm::vec3 p = object.GetTransform().Position();
            // The y of the inner bounds is compared with z. With an inner face at x 7.8, a body
            // counts as outside from just past 7.9.
            const bool outside = p.x < m_innerMin.x - kWallTolerance || p.x > m_innerMax.x + kWallTolerance ||
                                 p.z < m_innerMin.y - kWallTolerance || p.z > m_innerMax.y + kWallTolerance;
            const bool below = p.y < m_floorTop - kBelowFloor;
            // A body that is both outside and below is counted as outside only. The counts grow on
            // every sampled frame, so a body stuck in a wall for 60 frames adds 60.
            if (!outside && !below) return;
            std::ostringstream line;
            line << kind << " " << object.Name() << (outside ? " beyond a wall" : " below the floor") << " at (" << p.x
                 << ", " << p.y << ", " << p.z << "), t=" << m_time;
            Note(line.str());
            (outside ? m_report.outsideWalls : m_report.belowFloor)++;
        };
        for (ch::Character* c : characters) check(c->Object(), "character");
        for (pr::GrabbableProduct* product : pr::GrabbableProduct::All)
            if (product->Object().ActiveInHierarchy()) check(product->Object(), "product");
    }

    if (m_ended) CheckLateCounts();
}

void SteadinessWatch::MarkEnd() {
    if (m_ended) return;
    m_ended = true;
    m_scoresAtEnd.clear();
    m_countedAtEnd.clear();
    m_stackedAtEnd.clear();
    m_lateSeen.clear();
    // Stored in the order of TeamScore::All, since the later comparison pairs scores by index.
    for (const ch::TeamScore* score : ch::TeamScore::All) m_scoresAtEnd.push_back(score->Score());
    for (const ch::TeamScore* score : ch::TeamScore::All)
        if (const pr::DropArea* area = score->GetComponent<pr::DropArea>())
            for (const pr::GrabbableProduct* product : area->DroppedProducts()) m_countedAtEnd.insert(product);
    // Products already dropping are left out, so one in flight at the end may land later without
    // being blamed on a character.
    for (const pr::GrabbableProduct* product : pr::GrabbableProduct::All)
        if (product->IsGrabbed() && !product->IsDropping()) m_stackedAtEnd.insert(product);
}

void SteadinessWatch::CheckLateCounts() {
    std::set<const void*> counted;
    for (const ch::TeamScore* score : ch::TeamScore::All)
        if (const pr::DropArea* area = score->GetComponent<pr::DropArea>())
            for (const pr::GrabbableProduct* product : area->DroppedProducts()) counted.insert(product);
    // The insert succeeds only the first time, so a product adds at most one late count per end,
    // whichever of the two loops finds it. The sets hold addresses that are compared but not
    // dereferenced.
    for (const void* product : counted)
        if (m_stackedAtEnd.count(product) && m_lateSeen.insert(product).second) {
            ++m_report.lateByCharacters;
            Note("a product carried at the end was counted after it, t=" + std::to_string(m_time));
        }
    for (const void* product : m_countedAtEnd)
        if (!counted.count(product) && m_lateSeen.insert(product).second) {
            ++m_report.lateByCharacters;
            Note("a product counted at the end was taken away after it, t=" + std::to_string(m_time));
        }
    int changed = 0;
    for (std::size_t i = 0; i < ch::TeamScore::All.size() && i < m_scoresAtEnd.size(); ++i)
        if (ch::TeamScore::All[i]->Score() != m_scoresAtEnd[i]) ++changed;
    // Keeps the largest number of teams that differed in one frame: scores of 3 and 5 that become
    // 4 and 5 give 1, and this stays even if the score returns to 3.
    m_report.lateScoreChanges = std::max(m_report.lateScoreChanges, changed);
}

}  // namespace app
