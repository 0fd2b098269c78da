#pragma once
#include "cartbrawl/character/CharacterEmojiReaction.h"

namespace com::zarvo::cartbrawl::character {

/// The player's reactions add a weight-limit face while the stack weighs at least 90 % of
/// what the character can carry.
class CharacterEmojiReactionPlayer : public CharacterEmojiReaction {
public:
    /// Share of the weight limit from which the weight-limit face shows.
    static constexpr float c_WeightLimitShare = 0.9f;

    static void Register(platform::TypeRegistry& registry);

    void ProductDropped();
    bool WeightLimitShown() const;

    void Start() override;
    void OnDestroy() override;

    /// The player's own grab reaction, after the base one: the weight-limit face on or off.
    void WeightLimitCheck();

private:
    platform::Sequence WaitAndHide();

    platform::Ref<platform::SceneObject> m_WeightLimitEmoji;
    platform::SequenceHandle m_waitAndHide;
    bool m_listening = false;
};

}  // namespace com::zarvo::cartbrawl::character
