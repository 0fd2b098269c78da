/*
 * Collects the nearest product until the player, close by and carrying something, sets off a
 * chase. `Update` looks for that moment and hands over to the `SeekPlayer` sequence, which steers
 * until the chase ends and then returns to collecting. `m_IsSeekingPlayer` is shared by both:
 * while it is set, `Update` does not look and a dropped stack starts no search.
 */
#include "cartbrawl/character/ai/CharacterAIAggressive.h"

#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace com::zarvo::cartbrawl::character::ai {

void CharacterAIAggressive::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterAIAggressive>("CharacterAIAggressive")
        .Property("IsSeekingPlayer", &CharacterAIAggressive::IsSeekingPlayer)
        .Base<CharacterAIBase>()
        .Field("m_Player", &CharacterAIAggressive::m_Player)
        .Field("m_DistanceToSeekPlayer", &CharacterAIAggressive::m_DistanceToSeekPlayer);
}

void CharacterAIAggressive::StartGame() {
    // The base goes first because it switches the agent on; a move requested before that is
    // ignored.
    CharacterAIBase::StartGame();
    SearchProductToGrab();
}

product::GrabbableProduct* CharacterAIAggressive::GetProduct() { return Nearest(Candidates()); }

void CharacterAIAggressive::ProductDropped() {
    if (!m_IsSeekingPlayer) SearchProductToGrab();
}

// A player that no longer exists counts as empty-handed, which also ends a running chase.
bool CharacterAIAggressive::PlayerIsCarrying() const {
    const character::CharacterPlayer* player = m_Player.Get();
    return player && player->IsCarryingAnyProduct();
}

void CharacterAIAggressive::Update() {
    if (m_IsSeekingPlayer) return;
    const float now = platform::Time::time();
    // With the last look at 10.0 s, a frame at 10.1 s returns here and one at 10.25 s looks again.
    if (now - m_LastTimeToCheckPlayer < c_TimeToCheckPlayer) return;
    if (const character::CharacterPlayer* player = m_Player.Get();
        player && DistanceTo(player->GetTransform().Position()) <= m_DistanceToSeekPlayer && PlayerIsCarrying()) {
        // Set before the drop below, so that `ProductDropped` does not answer it with a search
        // that would steer the agent away from the chase.
        m_IsSeekingPlayer = true;
        StopSearchProductToGrab();
        // Only an empty-handed character can push, so the stack goes first.
        if (product::ProductGrabber* grabber = ProductGrabber()) grabber->DropAllProduct();
        StartSequence(SeekPlayer());
    }
    m_LastTimeToCheckPlayer = now;
}

platform::Sequence CharacterAIAggressive::SeekPlayer() {
    platform::Log::Info(Object().Name() + " Seeking Player!");
    if (product::ProductGrabber* grabber = ProductGrabber()) grabber->Pause();
    // The timer starts full, so the first chase destination is set about 0.2 s in; until then the
    // agent keeps its earlier one.
    float lastMove = platform::Time::time();
    while (true) {
        const product::ProductGrabber* grabber = ProductGrabber();
        const bool aiEmpty = !grabber || !grabber->IsCarryingAnyProduct();
        if (!PlayerIsCarrying() || !aiEmpty) break;
        const float now = platform::Time::time();
        if (now - lastMove >= c_TimeToCheckPlayer) {
            if (const character::CharacterPlayer* player = m_Player.Get()) MoveToPoint(player->GetTransform().Position());
            lastMove = now;
        }
        co_await platform::NextFrame{};
    }
    // Cleared before the search, so that `Update` looks for the player again and later drops lead
    // to a search.
    m_IsSeekingPlayer = false;
    if (product::ProductGrabber* grabber = ProductGrabber()) grabber->Resume();
    SearchProductToGrab();
}

}  // namespace com::zarvo::cartbrawl::character::ai
