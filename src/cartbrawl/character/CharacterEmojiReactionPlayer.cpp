/*
 * Adds a weight warning, shown on an object of its own, to the emoji reactions. Each grab compares
 * the load with the limit and switches the warning on or off at once, while dropping the whole
 * stack hides it through a short animated sequence. Both paths share m_waitAndHide, so a warning
 * raised while the hide is pending is not switched off by it.
 */
#include "cartbrawl/character/CharacterEmojiReactionPlayer.h"

#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/ProductGrabberParameters.h"
#include "platform/animation/Animator.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::character {

void CharacterEmojiReactionPlayer::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterEmojiReactionPlayer>("CharacterEmojiReactionPlayer")
        .Base<CharacterEmojiReaction>()
        .Field("m_WeightLimitEmoji", &CharacterEmojiReactionPlayer::m_WeightLimitEmoji)
        .Method("ProductDropped", &CharacterEmojiReactionPlayer::ProductDropped)
        .Method("WeightLimitCheck", &CharacterEmojiReactionPlayer::WeightLimitCheck)
        .Property("WeightLimitShown", &CharacterEmojiReactionPlayer::WeightLimitShown);
}

void CharacterEmojiReactionPlayer::Start() {
    // The base reaction registers first, so on each grab it runs before the weight check.
    CharacterEmojiReaction::Start();
    if (product::ProductGrabber* grabber = Grabber()) {
        grabber->OnProductGrabbed.Add(this, &CharacterEmojiReactionPlayer::WeightLimitCheck);
        grabber->OnAllProductsDropped.Add(this, &CharacterEmojiReactionPlayer::ProductDropped);
        m_listening = true;
    }
}

void CharacterEmojiReactionPlayer::OnDestroy() {
    // Comes before the early return, because the base class has its own subscriptions to remove
    // even when this class added none.
    CharacterEmojiReaction::OnDestroy();
    if (!m_listening) return;
    if (product::ProductGrabber* grabber = Grabber()) {
        grabber->OnProductGrabbed.Remove(this, &CharacterEmojiReactionPlayer::WeightLimitCheck);
        grabber->OnAllProductsDropped.Remove(this, &CharacterEmojiReactionPlayer::ProductDropped);
    }
}

void CharacterEmojiReactionPlayer::WeightLimitCheck() {
    const product::ProductGrabber* grabber = Grabber();
    platform::SceneObject* emoji = m_WeightLimitEmoji.Get();
    // If anything needed for the check is missing, the warning keeps its present state.
    if (!grabber || !emoji || !grabber->Parameters()) return;
    // Without a weight limit the stack is never too heavy.
    const bool heavy = grabber->Parameters()->HasItemWeightLimit() &&
                       grabber->WeightCarrying() >= c_WeightLimitShare * grabber->Parameters()->MaxWeight();
    // Only a heavy load has to cancel a pending hide; otherwise the sequence may run on, since it
    // ends in the same hidden state.
    if (heavy && m_waitAndHide) StopSequence(m_waitAndHide);
    emoji->SetActive(heavy);
}

void CharacterEmojiReactionPlayer::ProductDropped() {
    // Stops an earlier hide first, so at most one is running and the handle refers to the latest.
    if (m_waitAndHide) StopSequence(m_waitAndHide);
    m_waitAndHide = StartSequence(WaitAndHide());
}

// Stays true while the hide animation plays, as the object is still active then.
bool CharacterEmojiReactionPlayer::WeightLimitShown() const {
    const platform::SceneObject* emoji = m_WeightLimitEmoji.Get();
    return emoji && emoji->ActiveSelf();
}

platform::Sequence CharacterEmojiReactionPlayer::WaitAndHide() {
    platform::SceneObject* emoji = m_WeightLimitEmoji.Get();
    // The trigger goes only to a visible warning. For a hidden one the sequence merely waits and
    // deactivates it again.
    if (emoji && emoji->ActiveSelf())
        if (auto* animator = emoji->GetComponentInChildren<platform::Animator>()) animator->SetTrigger("Hide");
    co_await platform::WaitSeconds{c_HideAnimationTime};
    // Looked up again because the object may be destroyed during the wait.
    if ((emoji = m_WeightLimitEmoji.Get())) emoji->SetActive(false);
    m_waitAndHide = {};
}

}  // namespace com::zarvo::cartbrawl::character
