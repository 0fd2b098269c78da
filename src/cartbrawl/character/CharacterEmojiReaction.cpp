/*
 * Shows a face above the character when push or grab events arrive and hides it again after a
 * delay. The handlers choose a sprite and pass it to ShowEmoji, which shows the bubble and starts
 * HideEmoji as a timed sequence. The handle in m_hideSequence links the two: a new face stops the
 * pending hide, so an older timer cannot cut it short.
 */
#include "cartbrawl/character/CharacterEmojiReaction.h"

#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "platform/animation/Animator.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::character {

void CharacterEmojiReaction::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterEmojiReaction>("CharacterEmojiReaction")
        .Field("m_ProductGrabber", &CharacterEmojiReaction::m_ProductGrabber)
        .Field("m_PushBehaviour", &CharacterEmojiReaction::m_PushBehaviour)
        .Field("m_EmojiRenderer", &CharacterEmojiReaction::m_EmojiRenderer)
        .Field("m_MadEmoji", &CharacterEmojiReaction::m_MadEmoji)
        .Field("m_CleverEmoji", &CharacterEmojiReaction::m_CleverEmoji)
        .Field("m_LaughingEmoji", &CharacterEmojiReaction::m_LaughingEmoji)
        .Field("m_SurprisedEmoji", &CharacterEmojiReaction::m_SurprisedEmoji)
        .Method("Push", &CharacterEmojiReaction::Push)
        .Method("ProductGrabbed", &CharacterEmojiReaction::ProductGrabbed)
        .Property("ShownEmoji", &CharacterEmojiReaction::ShownEmoji);
}

void CharacterEmojiReaction::Start() {
    if (product::ProductGrabber* grabber = m_ProductGrabber.Get())
        grabber->OnProductGrabbed.Add(this, &CharacterEmojiReaction::ProductGrabbed);
    if (CharacterPushBehaviour* push = m_PushBehaviour.Get()) {
        push->OnPush.Add(this, &CharacterEmojiReaction::Push);
        push->OnPushed.Add(this, &CharacterEmojiReaction::Pushed);
    }
    // Set even when both references are empty; OnDestroy checks each of them again.
    m_subscribed = true;
}

void CharacterEmojiReaction::OnDestroy() {
    if (!m_subscribed) return;
    if (product::ProductGrabber* grabber = m_ProductGrabber.Get())
        grabber->OnProductGrabbed.Remove(this, &CharacterEmojiReaction::ProductGrabbed);
    if (CharacterPushBehaviour* push = m_PushBehaviour.Get()) {
        push->OnPush.Remove(this, &CharacterEmojiReaction::Push);
        push->OnPushed.Remove(this, &CharacterEmojiReaction::Pushed);
    }
}

void CharacterEmojiReaction::Push() { ShowEmoji(m_LaughingEmoji); }

// The pusher does not matter for the face; the parameter is there to fit the OnPushed event.
void CharacterEmojiReaction::Pushed(CharacterPushBehaviour*) { ShowEmoji(m_MadEmoji); }

void CharacterEmojiReaction::ProductGrabbed() {
    const product::ProductGrabber* grabber = m_ProductGrabber.Get();
    if (!grabber) return;
    // Looks at the whole stack and not just the new product, so a plain grab on top of a stolen
    // one shows the clever face again. With both a stolen and a special product, the stolen one
    // wins.
    if (grabber->IsCarryingAnyProductFromOtherPlayer()) ShowEmoji(m_CleverEmoji);
    else if (grabber->IsCarryingAnySpecialProducts()) ShowEmoji(m_SurprisedEmoji);
}

void CharacterEmojiReaction::ShowEmoji(const std::string& sprite) {
    platform::SpriteRenderer* bubble = m_EmojiRenderer.Get();
    if (!bubble) return;
    // Set before the bubble is activated, so it does not come up with the previous face.
    bubble->SetSprite(sprite);
    bubble->Object().SetActive(true);
    // Restarts the countdown: a face shown at 0 s and replaced at 2 s begins to hide at 5 s.
    if (m_hideSequence) StopSequence(m_hideSequence);
    m_hideSequence = StartSequence(HideEmoji());
}

// Still returns the face during the hide animation, because the bubble is deactivated only
// afterwards.
std::string CharacterEmojiReaction::ShownEmoji() const {
    const platform::SpriteRenderer* bubble = m_EmojiRenderer.Get();
    return bubble && bubble->Object().ActiveSelf() ? bubble->Sprite() : std::string();
}

// The bubble goes 3.2 s after it was shown: 3 s of display and 0.2 s for the animation. It is
// looked up again after each wait because it may be destroyed meanwhile.
platform::Sequence CharacterEmojiReaction::HideEmoji() {
    co_await platform::WaitSeconds{c_TimeToShowEmoji};
    platform::SpriteRenderer* bubble = m_EmojiRenderer.Get();
    if (bubble)
        if (auto* animator = bubble->GetComponent<platform::Animator>()) animator->SetTrigger("Hide");
    co_await platform::WaitSeconds{c_HideAnimationTime};
    if ((bubble = m_EmojiRenderer.Get())) bubble->Object().SetActive(false);
    // Cleared at the end so that ShowEmoji does not try to stop a finished sequence.
    m_hideSequence = {};
}

}  // namespace com::zarvo::cartbrawl::character
