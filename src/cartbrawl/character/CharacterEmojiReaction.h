#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class SpriteRenderer;
class TypeRegistry;
}  // namespace platform
namespace com::zarvo::cartbrawl::product {
class ProductGrabber;
}

namespace com::zarvo::cartbrawl::character {

class CharacterPushBehaviour;

/// A speech bubble over the character for three seconds: laughing when it pushes, mad when
/// it is pushed, clever when it grabs with a stolen product on its stack, surprised with a
/// special one. A new face replaces the shown one and starts its own three seconds.
class CharacterEmojiReaction : public platform::Behaviour {
public:
    static constexpr float c_TimeToShowEmoji = 3.0f;
    /// How long the bubble's "Hide" animation plays before the bubble goes.
    static constexpr float c_HideAnimationTime = 0.2f;

    static void Register(platform::TypeRegistry& registry);

    void Push();
    void Pushed(CharacterPushBehaviour* pusher);
    void ProductGrabbed();
    void ShowEmoji(const std::string& sprite);

    /// The face shown, or empty while the bubble is hidden.
    std::string ShownEmoji() const;

    void Start() override;
    void OnDestroy() override;

protected:
    product::ProductGrabber* Grabber() const { return m_ProductGrabber.Get(); }

private:
    platform::Sequence HideEmoji();

    platform::Ref<product::ProductGrabber> m_ProductGrabber;
    platform::Ref<CharacterPushBehaviour> m_PushBehaviour;
    platform::Ref<platform::SpriteRenderer> m_EmojiRenderer;
    std::string m_MadEmoji;
    std::string m_CleverEmoji;
    std::string m_LaughingEmoji;
    std::string m_SurprisedEmoji;

    platform::SequenceHandle m_hideSequence;
    bool m_subscribed = false;
};

}  // namespace com::zarvo::cartbrawl::character
