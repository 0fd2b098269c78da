/*
 * Plays the game through a scripted pointer, as a finger would, and prints one JSON line per
 * finished match. AfterUpdate is the centre: it hooks the scene's controller, completes a pending
 * tap, then runs the menu, match or end step according to flags the controller's events set. In a
 * match ChooseTarget picks a point, PathDirection asks a guide agent for the way, and Steer turns
 * that into a drag. A scene load clears the flags, so the bot must hook again; PlayHeadless drives
 * the frames and watches the match count.
 */
#include "app/AutoplayBot.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "cartbrawl/ads/InterstitialButton.h"
#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/core/GameController.h"
#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/data/Currency.h"
#include "cartbrawl/data/UpgradeData.h"
#include "cartbrawl/data/Wallet.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/TeamScore.h"
#include "cartbrawl/ui/EndGameScreen.h"
#include "cartbrawl/ui/ResultScreen.h"
#include "cartbrawl/ui/UpgradeButton.h"
#include "platform/core/StopSignal.h"
#include "platform/engine/Engine.h"
#include "platform/data/TypeInfo.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace app {

namespace ch = com::zarvo::cartbrawl::character;
namespace pr = com::zarvo::cartbrawl::product;

namespace {

// How the bot plays; a person's habits rather than game rules.
constexpr float kDragRadius = 120.0f;     // pixels between the press and the finger
constexpr float kDirectApproach = 1.5f;   // metres: from here on it heads straight for the target
constexpr float kStealMargin = 4.0f;      // a carrier this much further than a product is still worth it
constexpr int kFullEnough = 4;            // products carried before it heads home regardless
constexpr float kTopUpReach = 5.0f;       // metres a carrying bot detours for one more product
constexpr float kStuckWindow = 1.0f;      // seconds ...
constexpr float kStuckDistance = 0.3f;    // ... in which it must get this far
// Length of one sideways step; the stuck check is paused meanwhile.
constexpr float kDodgeSeconds = 0.4f;
constexpr float kRetapSeconds = 5.0f;     // a start tap that started nothing is tried again
constexpr float kLeadSeconds = 0.3f;      // aim where a running rival will be
constexpr float kRethinkSeconds = 0.1f;   // a person does not change their mind every frame
constexpr float kReach = 2.0f;            // metres above the feet a product can be taken from
constexpr float kReadSeconds = 1.0f;      // a result screen is read before "PLAY AGAIN"

// Drops the height: steering and the stuck check work on the ground plane.
glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

// Gives zero for a length of 0.0001 or less instead of dividing by it; Steer reads zero as nowhere
// to go.
glm::vec3 FlatDirection(const glm::vec3& v) {
    const glm::vec3 f = Flat(v);
    const float length = glm::length(f);
    return length > 1e-4f ? f / length : glm::vec3(0.0f);
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // Without the cast, a signed char would make UTF-8 bytes negative, hence below 0x20, and
        // they would be escaped as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
            out += fmt::format("\\u{:04x}", static_cast<int>(static_cast<unsigned char>(c)));
            continue;
        }
        out += c;
    }
    return out;
}

/// A button the pointer can press now.
bool Pressable(const platform::Button& button) {
    return button.IsActiveAndEnabled() && button.Interactable() && button.Object().GetComponent<platform::RectTransform>();
}

bool Calls(const std::vector<platform::AuthoredCall>& calls, const std::string& method) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const platform::AuthoredCall& call) { return call.method && call.method->name == method; });
}
bool Calls(const platform::Button& button, const std::string& method) {
    if (Calls(button.m_OnClick.Persistent(), method)) return true;
    // A button that shows an interstitial first calls the method when the ad has closed.
    const auto* ad = button.Object().GetComponent<com::zarvo::ads::InterstitialButton>();
    return ad && Calls(button.m_OnClick.Persistent(), "Show") && Calls(ad->OnClose.Persistent(), method);
}

}  // namespace

std::string AutoplayBot::Result::Json(double wallSeconds) const {
    std::string scoresText;
    for (const auto& [team, score] : scores) {
        if (!scoresText.empty()) scoresText += ", ";
        scoresText += fmt::format("\"{}\": {}", Escaped(team), score);
    }
    // The quotes are added here so that a match without a winner prints a bare null, not the
    // string "null".
    const std::string winnerText = winner ? "\"" + Escaped(*winner) + "\"" : "null";
    return fmt::format(
        "{{\"scene\": \"{}\", \"level\": {}, \"seed\": {}, \"scores\": {{{}}}, \"player_team\": \"{}\", \"winner\": {}, "
        "\"win\": {}, \"paid\": {:.2f}, \"wallet\": {:.2f}, \"games_played\": {}, \"sim_seconds\": {:.2f}, "
        "\"wall_seconds\": {:.3f}}}",
        Escaped(scene), level, seed, scoresText, Escaped(playerTeam), winnerText, win ? "true" : "false", paid, wallet,
        gamesPlayed, simSeconds, wallSeconds);
}

// The engine owns the bot from here on; the returned reference is for settings and PlayHeadless,
// and is good only while the engine keeps the system.
AutoplayBot& AutoplayBot::Install(platform::Engine& engine, platform::ScriptedPointer& pointer, std::uint64_t seed) {
    auto bot = std::make_unique<AutoplayBot>(engine, pointer, seed);
    return static_cast<AutoplayBot&>(engine.AddSystem(std::move(bot)));
}

// The seed goes through one step of the generator that AfterUpdate uses for dodges. The unsigned
// arithmetic wraps on purpose, and the added constant keeps seed 0 from giving a zero state.
AutoplayBot::AutoplayBot(platform::Engine& engine, platform::ScriptedPointer& pointer, std::uint64_t seed)
    : m_engine(engine),
      m_pointer(pointer),
      m_seed(seed),
      m_rng(seed * 6364136223846793005ull + 1442695040888963407ull),
      m_since(std::chrono::steady_clock::now()) {}

AutoplayBot::~AutoplayBot() = default;

// Clears what belongs to one scene. The match count, seed, generator state and continue choice
// span scenes and stay; the guide handle needs no clearing, since PathDirection makes a new guide
// when it yields null.
void AutoplayBot::Reset() {
    m_hooked = false;
    m_started = false;
    m_ended = false;
    m_finished = false;
    m_shopped = false;
    m_waitTimer = 0.0f;
    m_tapRelease = -1;
    m_retapTimer = 0.0f;
    m_guideHasTarget = false;
    m_dodgeTime = 0.0f;
    m_progressTime = 0.0f;
    m_rethinkTimer = 0.0f;
    m_target.reset();
    // Released before the flag is cleared: afterwards nothing would remember that a drag holds the
    // pointer down.
    if (m_dragging) m_pointer.Release();
    m_dragging = false;
}

void AutoplayBot::OnSceneLoaded() {
    // Every scene is a new start: the old scene's controller, screens, guide and banner
    // are gone.
    Reset();
    // Record subtracts this from m_endTime, so the simulated seconds include the time spent on the
    // menu.
    m_sceneStart = m_engine.GameTime();
}

// Subscribes to the scene's controller; AfterUpdate calls it every frame until an active one is
// found.
void AutoplayBot::Hook() {
    com::zarvo::cartbrawl::core::GameController* controller = com::zarvo::cartbrawl::core::GameController::Instance();
    // The level-select scene has no controller; the last level's one is gone with it.
    if (!controller || controller->Object().IsDestroyed() || !controller->IsActiveAndEnabled()) return;
    controller->OnGameStart.AddListener(this, [this] { m_started = true; });
    controller->OnGameEnd.AddListener(this, [this] { Ended(); });
    // An extra round clears only m_ended: m_started is still set, so play resumes at once and the
    // next OnGameEnd runs Ended again.
    controller->OnExtraStart.AddListener(this, [this] { m_ended = false; });
    m_hooked = true;
}

// Searched for at each use rather than cached, so no pointer is kept across frames; null when no
// player character is registered.
ch::CharacterPlayer* AutoplayBot::Player() const {
    for (ch::Character* c : ch::Character::All)
        if (auto* player = dynamic_cast<ch::CharacterPlayer*>(c)) return player;
    return nullptr;
}

// Each end overwrites m_endTime, so an extra round is included: a scene loaded at 10 s that ends
// at 70 s and again at 85 s reports 75 s.
void AutoplayBot::Ended() {
    m_ended = true;
    m_noScreenTime = 0.0f;
    m_endTime = m_engine.GameTime();
    m_waitTimer = 0.0f;
    Idle();
}

void AutoplayBot::Counted(const com::zarvo::cartbrawl::ui::ResultScreen& screen) {
    Record(screen.FinalScores(), screen.Win(), screen.Paid());
}

void AutoplayBot::CountedWithoutScreen() {
    // A level still on the old end panel pays and counts nothing: report what the clock
    // left, by the same rule (a tie for first is a win).
    std::map<std::string, int> scores;
    for (const ch::TeamScore* score : ch::TeamScore::All)
        if (score->CharacterTeam()) scores[std::string(ch::CharacterTeam::TypeName(score->CharacterTeam()->Type()))] = score->Score();
    bool win = false;
    if (const ch::CharacterPlayer* player = Player(); player && player->CharacterTeam()) {
        const auto mine = scores.find(std::string(ch::CharacterTeam::TypeName(player->CharacterTeam()->Type())));
        // With scores 5, 5 and 3, a player team on 5 wins and one on 3 does not; a player team
        // without a score entry cannot win.
        win = mine != scores.end() && std::all_of(scores.begin(), scores.end(), [&](const auto& s) { return s.second <= mine->second; });
    }
    std::fprintf(stderr, "cartbrawl: \"%s\" has no result screen; the match was neither paid nor counted\n",
                 m_engine.ActiveSceneName().c_str());
    Record(scores, win, 0.0f);
}

// Both ways of counting a match end here. Setting m_finished moves AfterEnd on to leaving the
// level, and raising m_matches is what PlayHeadless waits for.
void AutoplayBot::Record(const std::map<std::string, int>& scores, bool win, float paid) {
    m_finished = true;
    ++m_matches;
    m_waitTimer = kReadSeconds;
    // Starts from an empty result, so that a missing winner or player does not inherit the team of
    // the match before.
    m_result = Result{};
    m_result.scene = m_engine.ActiveSceneName();
    m_result.level = m_engine.ActiveSceneIndex();
    m_result.seed = m_seed;
    m_result.simSeconds = m_endTime - m_sceneStart;
    m_result.scores = scores;
    m_result.win = win;
    m_result.paid = paid;
    m_result.wallet = Wallet::GetCurrency(Currency::MONEY);
    m_result.gamesPlayed = com::zarvo::cartbrawl::PlayerData::GamesPlayed();
    // A winner needs more than zero points: 0 to 0 leaves it unset even when `win` is true. The
    // strict comparison below keeps the first of two equal scores.
    int best = 0;
    // Ties go to the team registered first, as the crown does.
    for (const ch::TeamScore* score : ch::TeamScore::All) {
        if (!score->CharacterTeam()) continue;
        const std::string team(ch::CharacterTeam::TypeName(score->CharacterTeam()->Type()));
        const auto it = m_result.scores.find(team);
        if (it != m_result.scores.end() && it->second > best) {
            best = it->second;
            m_result.winner = team;
        }
    }
    if (const ch::CharacterPlayer* player = Player(); player && player->CharacterTeam())
        m_result.playerTeam = std::string(ch::CharacterTeam::TypeName(player->CharacterTeam()->Type()));
    // Wall time runs from the previous result, or from the start of PlayHeadless, so menus and
    // loading between matches are part of it.
    const auto now = std::chrono::steady_clock::now();
    const double wall = std::chrono::duration<double>(now - m_since).count();
    m_since = now;
    const std::string line = m_result.Json(wall);
    std::printf("%s\n", line.c_str());
    // Flushed per match, so that a reader on a pipe gets each result as it comes and a run killed
    // later keeps those already printed.
    std::fflush(stdout);
}

// Steps frames of 1/60 s without waiting for real time until `matches` more are counted. The frame
// limit is for each match, menus included, not for the run; the default of 20 * 60 * 60 = 72,000
// frames is 20 minutes of game time. A stop request returns 0, running out of frames returns 1,
// and zero matches returns 0 without a frame.
int AutoplayBot::PlayHeadless(int matches, std::optional<int> maxFrames) {
    constexpr float kFrame = 1.0f / 60.0f;
    const int limit = maxFrames.value_or(20 * 60 * 60);
    m_since = std::chrono::steady_clock::now();
    const int target = m_matches + matches;
    while (m_matches < target) {
        const int counted = m_matches;
        int frame = 0;
        while (m_matches == counted && frame < limit) {
            if (platform::StopSignal::Requested()) return 0;
            m_engine.Frame(kFrame);
            ++frame;
        }
        if (m_matches == counted) {
            std::fprintf(stderr, "%sthe match on \"%s\" was not counted within %d frames\n", CommandLine::kErrorPrefix,
                         m_engine.ActiveSceneName().c_str(), limit);
            return 1;
        }
    }
    return 0;
}

// Finds a button by the method it calls, so the bot does not depend on names or layout. The first
// pressable match is tapped; false means that nothing was touched and the caller may try its next
// choice in the same frame.
bool AutoplayBot::TapButtonCalling(const std::string& method) {
    for (platform::Button* button : m_engine.GetWorld().FindAll<platform::Button>()) {
        if (!Pressable(*button) || !Calls(*button, method)) continue;
        TapButton(*button);
        return true;
    }
    return false;
}

// Needs a button with a RectTransform, which is used unchecked here; callers pass only buttons
// that Pressable has accepted.
void AutoplayBot::TapButton(const platform::Button& button) {
    Tap(button.Object().GetComponent<platform::RectTransform>()->ScreenRectangle().Center());
}

// With 120 in the wallet and upgrades at 150, 100 and 80, it taps the one at 80; equal prices keep
// the first found. It only presses the button, and the purchase is left to the button's own
// handler.
bool AutoplayBot::BuyCheapestUpgrade() {
    const float money = Wallet::GetCurrency(Currency::MONEY);
    const com::zarvo::cartbrawl::ui::UpgradeButton* cheapest = nullptr;
    for (const auto* button : m_engine.GetWorld().FindAll<com::zarvo::cartbrawl::ui::UpgradeButton>()) {
        const auto* track = button->Data();
        const auto* press = button->Object().GetComponent<platform::Button>();
        if (!button->IsActiveAndEnabled() || !track || track->IsMaxLevel() || !press || !Pressable(*press)) continue;
        if (static_cast<float>(track->NextLevelCost()) > money) continue;
        if (!cheapest || track->NextLevelCost() < cheapest->Data()->NextLevelCost()) cheapest = button;
    }
    if (!cheapest) return false;
    TapButton(*cheapest->Object().GetComponent<platform::Button>());
    return true;
}

// One step of the menu. It returns after a tap because a second one in the same frame would move
// the pressed pointer off the first button.
void AutoplayBot::BeforeStart(float dt) {
    // At most one purchase on the menu, as a person between matches.
    if (!m_shopped) {
        // Set before the attempt, so a visit with nothing affordable is not searched again every
        // frame.
        m_shopped = true;
        if (BuyCheapestUpgrade()) return;
    }
    // The boost screen asks first when it is up; then the start control.
    const bool speedFirst = (m_seed % 2) == 0;
    // Even seeds want speed and odd ones carrying (4 takes speed, 7 carrying), so a range of seeds
    // covers both and one seed repeats its choice. NoBuff follows when the wanted button cannot be
    // pressed.
    if (TapButtonCalling(speedFirst ? "EnableSpeedBuff" : "EnableCarryBuff")) return;
    if (TapButtonCalling("NoBuff")) return;
    m_retapTimer -= dt;
    // The timer starts at zero, so the first tap goes out at once. Only a tap that found its
    // button starts the pause; until then the search repeats each frame.
    if (m_retapTimer <= 0.0f && TapButtonCalling("TryToStartGame")) m_retapTimer = kRetapSeconds;
}

// Works in two stages: until m_finished it waits for a counted result or answers the continue
// offer, and after that it lets the result be read and leaves for the level select.
void AutoplayBot::AfterEnd(float dt) {
    namespace ui = com::zarvo::cartbrawl::ui;
    if (!m_finished) {
        for (ui::ResultScreen* screen : m_engine.GetWorld().FindAll<ui::ResultScreen>())
            if (screen->IsActiveAndEnabled() && screen->HasCounted()) {
                Counted(*screen);
                return;
            }
        bool screen = false;
        for (ui::ResultScreen* result : m_engine.GetWorld().FindAll<ui::ResultScreen>()) screen = screen || result->IsActiveAndEnabled();
        for (ui::EndGameScreen* offer : m_engine.GetWorld().FindAll<ui::EndGameScreen>()) {
            screen = screen || offer->IsActiveAndEnabled();
            if (!offer->IsActiveAndEnabled() || !offer->IsOffering()) continue;
            if (m_acceptContinue) {
                // The watch button is whichever button of the offer does not decline it;
                // it is not pressable while no video is on offer.
                for (platform::Button* button : offer->Object().GetComponentsInChildren<platform::Button>())
                    if (Pressable(*button) && !Calls(*button, "OpenGameOverScreen")) {
                        TapButton(*button);
                        return;
                    }
            }
            // Declines the offer, also when continuing is wanted but no watch button can be
            // pressed.
            TapButtonCalling("OpenGameOverScreen");
            return;
        }
        // The result waits at most for the last throws to land; nothing showing by then
        // means the level has no end screens.
        m_noScreenTime = screen ? 0.0f : m_noScreenTime + dt;
        // Only an unbroken stretch without an active end screen gets here, because one showing
        // sets the time back to zero.
        if (m_noScreenTime > com::zarvo::cartbrawl::ui::ResultScreen::c_SettleSeconds + 0.5f) CountedWithoutScreen();
        return;
    }
    if (m_waitTimer > 0.0f) {
        m_waitTimer -= dt;
        return;
    }
    m_retapTimer -= dt;
    if (m_retapTimer <= 0.0f && TapButtonCalling("LoadLevelSelect")) m_retapTimer = kRetapSeconds;
}

void AutoplayBot::Tap(const glm::vec2& screen) {
    if (m_dragging) m_pointer.Release();
    m_dragging = false;
    m_pointer.MoveTo(screen);
    m_pointer.Press(screen);
    // AfterUpdate counts this down: its next call takes 1 to 0, and the one after releases the
    // pointer and leaves -1, which means no tap is pending.
    m_tapRelease = 1;
}

// Lets go of the drag and parks the guide. It may be called every frame, as happens while there is
// no target.
void AutoplayBot::Idle() {
    if (m_dragging) m_pointer.Release();
    m_dragging = false;
    m_progressTime = 0.0f;
    // A guide left walking on its own would stand in the rivals' way somewhere.
    if (platform::SceneObject* guide = m_guide.Get())
        if (auto* agent = guide->GetComponent<platform::NavMeshAgent>()) agent->SetEnabled(false);
    // Makes PathDirection request a path again even if the target has not moved.
    m_guideHasTarget = false;
}

// Finds the next step round obstacles. The character itself is moved by the drag, so a separate
// agent is put at its position on each call, and the velocity that agent has taken up by the next
// call shows where the path leads. The straight line is used close to the target and whenever the
// guide has no usable path or velocity.
glm::vec3 AutoplayBot::PathDirection(const glm::vec3& from, const glm::vec3& target) {
    const glm::vec3 direct = FlatDirection(target - from);
    platform::SceneObject* guideObject = m_guide.Get();
    if (!guideObject) {
        guideObject = &m_engine.GetWorld().CreateObject("AutoplayGuide");
        auto& agent = guideObject->AddComponent<platform::NavMeshAgent>();
        agent.SetRadius(0.3f);
        agent.SetSpeed(5.0f);
        // At this rate the speed of 5 is reached in 0.005 s, well within one frame, so the next
        // look already sees the full velocity.
        agent.SetAcceleration(1000.0f);
        agent.SetAngularSpeed(3600.0f);
        guideObject->GetTransform().SetPosition(from);
        m_guide = guideObject;
        m_guideHasTarget = false;
    }
    auto* agent = guideObject->GetComponent<platform::NavMeshAgent>();
    if (agent && !agent->Enabled()) {
        // Moved before it is enabled, so that it starts at the character and not where Idle left
        // it.
        guideObject->GetTransform().SetPosition(from);
        agent->SetEnabled(true);
    }
    glm::vec3 way = direct;
    if (agent && agent->IsOnNavMesh() && m_guideHasTarget && glm::length(Flat(target - from)) > kDirectApproach) {
        // The guide stood where the character stands and set off along its path.
        const glm::vec3 step = FlatDirection(agent->Velocity());
        // The old path serves a target that has moved less than a metre. One that moved 0.7 m
        // keeps it for this call and gets a new destination below; one that moved 1.2 m is
        // approached straight until the guide has set off again.
        if (glm::length(step) > 0.0f && glm::distance(m_guideTarget, target) < 1.0f) way = step;
    }
    // Back to the character for the next look; a new destination only when it moved on.
    guideObject->GetTransform().SetPosition(from);
    if (agent && (!m_guideHasTarget || glm::distance(m_guideTarget, target) > 0.5f)) {
        // A refused request leaves the flag false, so the straight line is used and the request is
        // repeated on the next call.
        m_guideHasTarget = agent->SetDestination(target);
        m_guideTarget = target;
    }
    return way;
}

// Decides by load: with products in hand it tops up or goes home, and empty-handed it goes for a
// carrying rival or the nearest product. It returns a position, not an object, so the kept target
// cannot dangle when a product is taken; no value makes AfterUpdate idle.
std::optional<glm::vec3> AutoplayBot::ChooseTarget(ch::CharacterPlayer& player) {
    pr::ProductGrabber* grabber = player.ProductGrabber();
    if (!grabber) return std::nullopt;
    const glm::vec3 position = player.GetTransform().Position();
    pr::DropArea* home = player.DropArea();

    pr::GrabbableProduct* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (pr::GrabbableProduct* p : pr::GrabbableProduct::All) {
        // Products already in the player's own drop area need no fetching.
        if (!p->CanBeGrabbed() || (home && p->DropArea() == home)) continue;
        const glm::vec3 at = p->GetTransform().Position();
        // One left hanging in the air (let go mid-flight) is out of reach; a person ignores it.
        if (at.y - position.y > kReach) continue;
        const float d = glm::distance(position, at);
        if (d < nearestDistance && grabber->CanCarryProduct(p)) {
            nearest = p;
            nearestDistance = d;
        }
    }

    const int carrying = grabber->ProductsCarryingCount();
    if (carrying > 0) {
        // Carrying 2 with a product 4 m away, it takes the detour if the grabber has room; at 6 m,
        // or carrying 4, it heads home.
        const bool topUp = nearest && carrying < kFullEnough && nearestDistance < kTopUpReach && grabber->CanCarryMoreProducts();
        if (topUp) return nearest->GetTransform().Position();
        if (home) return home->GetTransform().Position();
        return std::nullopt;
    }

    // Empty-handed: a rival with a stack is the richest prize in reach.
    const ch::CharacterTeam* mine = player.CharacterTeam();
    ch::Character* prey = nullptr;
    float preyDistance = std::numeric_limits<float>::max();
    for (ch::Character* c : ch::Character::All) {
        if (c == &player || !c->IsCarryingAnyProduct()) continue;
        // A character without a team counts as a rival, and so does everyone when the player has
        // none.
        if (mine && c->CharacterTeam() && c->CharacterTeam()->Type() == mine->Type()) continue;
        const ch::CharacterPushBehaviour* push = c->GetComponent<ch::CharacterPushBehaviour>();
        // Only a push behaviour that says no rules a rival out; one without the component remains
        // a candidate.
        if (push && !push->CanBePushed()) continue;
        const float d = glm::distance(position, c->GetTransform().Position());
        if (d < preyDistance) {
            prey = c;
            preyDistance = d;
        }
    }
    // With a product at 3 m, a carrier at 6 m is chased because 6 < 3 + 4, while one at 7 m is
    // not.
    if (prey && (!nearest || preyDistance < nearestDistance + kStealMargin)) {
        glm::vec3 aim = prey->GetTransform().Position();
        // A rival running at 4 m/s is aimed at 1.2 m ahead; one without an agent is aimed at where
        // it stands.
        if (const auto* agent = prey->GetComponent<platform::NavMeshAgent>()) aim += agent->Velocity() * kLeadSeconds;
        return aim;
    }
    if (nearest) return nearest->GetTransform().Position();
    return std::nullopt;
}

// Turns a world target into a drag from the middle of the screen: the first call presses there and
// later calls move the finger.
void AutoplayBot::Steer(const glm::vec3& target) {
    ch::CharacterPlayer* player = Player();
    if (!player) return;
    const glm::vec3 position = player->GetTransform().Position();
    glm::vec3 direction = PathDirection(position, target);
    // The dodge replaces the direction only after PathDirection has run, so the guide stays with
    // the character and has a path ready when the dodge ends.
    if (m_dodgeTime > 0.0f) direction = m_dodge;
    if (glm::length(direction) <= 0.0f) {
        Idle();
        return;
    }
    if (!m_dragging) {
        m_anchor = {platform::Screen::Width() * 0.5f, platform::Screen::Height() * 0.5f};
        m_pointer.MoveTo(m_anchor);
        m_pointer.Press(m_anchor);
        m_dragging = true;
        // The press gets a frame of its own, so the game sees the finger at the anchor before it
        // moves.
        return;
    }
    // The direction has length one, so the finger is always 120 pixels from the anchor: (0.6, 0.8)
    // gives an offset of (72, 96).
    m_pointer.MoveTo(m_anchor + glm::vec2(direction.x, direction.z) * kDragRadius);
}

void AutoplayBot::AfterUpdate(float dt) {
    if (!m_hooked) Hook();
    // A tap in progress has the frame to itself; steering or another tap would move the pointer
    // off the button before its release.
    if (m_tapRelease >= 0) {
        if (m_tapRelease-- == 0) m_pointer.Release();
        return;
    }
    if (!m_hooked) return;
    // Tested before m_started, which stays true after the match has ended.
    if (m_ended || m_finished) {
        AfterEnd(dt);
        return;
    }
    if (!m_started) {
        BeforeStart(dt);
        return;
    }
    ch::CharacterPlayer* player = Player();
    if (!player) return;

    const glm::vec3 position = player->GetTransform().Position();
    if (m_dodgeTime > 0.0f) {
        m_dodgeTime -= dt;
    } else if (m_dragging) {
        m_progressTime += dt;
        // Once per second of dragging, the position is compared with that of a second ago: 0.2 m
        // of ground covered counts as stuck, 0.3 m does not.
        if (m_progressTime >= kStuckWindow) {
            if (glm::length(Flat(position - m_progressOrigin)) < kStuckDistance) {
                // Sideways, to one side or the other, to get round whatever holds it.
                m_rng = m_rng * 6364136223846793005ull + 1442695040888963407ull;
                // Takes the top bit because the low bits of such a generator repeat after short
                // cycles.
                const float side = (m_rng >> 63) ? 1.0f : -1.0f;
                const glm::vec3 forward = FlatDirection(player->RotationModel()->Forward());
                // Mostly sideways and a little back: facing (0, 0, 1) with side 1 gives (-1, 0,
                // -0.3), about (-0.96, 0, -0.29) once normalised.
                m_dodge = glm::vec3(-forward.z, 0.0f, forward.x) * side - forward * 0.3f;
                m_dodge = FlatDirection(m_dodge);
                m_dodgeTime = kDodgeSeconds;
            }
            m_progressTime = 0.0f;
            m_progressOrigin = position;
        }
    } else {
        // While nothing is dragged the window keeps restarting here, so standing still on purpose
        // is not taken for being stuck.
        m_progressTime = 0.0f;
        m_progressOrigin = position;
    }

    // The choice is renewed about ten times a second, but Steer runs every frame towards the kept
    // target, so the finger still follows the path smoothly.
    m_rethinkTimer -= dt;
    if (m_rethinkTimer <= 0.0f) {
        m_target = ChooseTarget(*player);
        m_rethinkTimer = kRethinkSeconds;
    }
    if (m_target)
        Steer(*m_target);
    else
        Idle();
}

}  // namespace app
