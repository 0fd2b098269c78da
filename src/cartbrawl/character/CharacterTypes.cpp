#include "cartbrawl/character/CharacterBuffFeedback.h"
#include "cartbrawl/character/CharacterDummyIntro.h"
#include "cartbrawl/character/CharacterEmojiReaction.h"
#include "cartbrawl/character/CharacterEmojiReactionPlayer.h"
#include "cartbrawl/character/CharacterUpgradeFeedback.h"
#include "cartbrawl/character/CharacterIntro.h"
#include "cartbrawl/character/CharacterPlayerIntro.h"
#include "cartbrawl/character/CharacterTypes.h"

#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterAI.h"
#include "cartbrawl/character/CharacterAnimationAIBehaviour.h"
#include "cartbrawl/character/CharacterAnimationBehaviour.h"
#include "cartbrawl/character/CharacterAnimationCallback.h"
#include "cartbrawl/character/CharacterAnimationPlayerBehaviour.h"
#include "cartbrawl/character/CharacterCarryWeightAIBehaviour.h"
#include "cartbrawl/character/CharacterCarryWeightBehaviour.h"
#include "cartbrawl/character/CharacterCarryWeightPlayerBahaviour.h"
#include "cartbrawl/character/CharacterColor.h"
#include "cartbrawl/character/CharacterDummyIntro.h"
#include "cartbrawl/character/CharacterIntro.h"
#include "cartbrawl/character/CharacterName.h"
#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/character/CharacterPlayerIntro.h"
#include "cartbrawl/character/CharacterPushAIBehaviour.h"
#include "cartbrawl/character/CharacterPushArea.h"
#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/character/CharacterPushHaptic.h"
#include "cartbrawl/character/CharacterPushPlayerBehaviour.h"
#include "cartbrawl/character/CharacterTeam.h"

namespace com::zarvo::cartbrawl::character {

void RegisterCharacterTypes(platform::TypeRegistry& registry) {
    CharacterTeam::Register(registry);
    Character::Register(registry);
    CharacterPlayer::Register(registry);
    CharacterAI::Register(registry);
    CharacterColor::Register(registry);
    CharacterName::Register(registry);
    CharacterCarryWeightBehaviour::Register(registry);
    CharacterCarryWeightPlayerBahaviour::Register(registry);
    CharacterCarryWeightAIBehaviour::Register(registry);
    CharacterAnimationBehaviour::Register(registry);
    ai::CharacterAnimationPlayerBehaviour::Register(registry);
    ai::CharacterAnimationAIBehaviour::Register(registry);
    CharacterAnimationCallback::Register(registry);
    CharacterPushBehaviour::Register(registry);
    CharacterPushPlayerBehaviour::Register(registry);
    ai::CharacterPushAIBehaviour::Register(registry);
    CharacterPushArea::Register(registry);
    CharacterPushHaptic::Register(registry);
    CharacterIntro::Register(registry);
    CharacterPlayerIntro::Register(registry);
    CharacterDummyIntro::Register(registry);
    registry.Asset<CharacterTeam>("CharacterTeam")
        .Custom("m_Type", [](CharacterTeam& t, const platform::Json& v, platform::LoadContext& ctx) {
            DecodeTeamType(t.m_Type, v, ctx);
        })
        .Field("m_Color", &CharacterTeam::m_Color)
        .Field("m_CharacterMaterial", &CharacterTeam::m_CharacterMaterial)
        .Field("m_ProductColor", &CharacterTeam::m_ProductColor);

    registry.Component<Character>("Character")
        .Property("LastGrabCheckTime", &Character::LastGrabCheckTime)
        .Field("m_CharacterTeam", &Character::m_CharacterTeam)
        .Field("m_DropArea", &Character::m_DropArea)
        .Field("m_ProductGrabber", &Character::m_ProductGrabber)
        .Field("m_PushBehaviour", &Character::m_PushBehaviour)
        .Field("m_Crown", &Character::m_Crown)
        .Method("StartGame", &Character::StartGame)
        .Method("EndGame", &Character::EndGame)
        .Method("PauseGame", &Character::PauseGame)
        .Method("ResumeGame", &Character::ResumeGame)
        .Method("Pushed", &Character::Pushed)
        .Method("DropAllProducts", &Character::DropAllProducts)
        .Method("UpdateCrownState", &Character::UpdateCrownState);
    registry.Component<CharacterPlayer>("CharacterPlayer")
        .Base<Character>()
        .Field("m_Upgrade", &CharacterPlayer::m_Upgrade)
        .Field("m_SpeedBuff", &CharacterPlayer::m_SpeedBuff)
        .Field("m_SlipperyMaterial", &CharacterPlayer::m_SlipperyMaterial)
        .Field("m_Model", &CharacterPlayer::m_Model)
        .Method("RemoveBuff", &CharacterPlayer::RemoveBuff);
    registry.Component<CharacterAI>("CharacterAI").Base<Character>();
    registry.Component<CharacterColor>("CharacterColor")
        .Field("m_Character", &CharacterColor::m_Character)
        .Field("m_Arrow", &CharacterColor::m_Arrow);
    registry.Component<CharacterName>("CharacterName").Field("m_PlayerName", &CharacterName::m_PlayerName);

    registry.Component<CharacterCarryWeightBehaviour>("CharacterCarryWeightBehaviour")
        .Field("m_MaxVelocityPenalty", &CharacterCarryWeightBehaviour::m_MaxVelocityPenalty)
        .Field("m_ProductGrabber", &CharacterCarryWeightBehaviour::m_ProductGrabber)
        .Method("ProductsUpdated", &CharacterCarryWeightBehaviour::ProductsUpdated);
    registry.Component<CharacterCarryWeightPlayerBahaviour>("CharacterCarryWeightPlayerBahaviour")
        .Base<CharacterCarryWeightBehaviour>();
    registry.Component<CharacterCarryWeightAIBehaviour>("CharacterCarryWeightAIBehaviour")
        .Base<CharacterCarryWeightBehaviour>();

    registry.Component<CharacterAnimationBehaviour>("CharacterAnimationBehaviour")
        .Field("m_Animator", &CharacterAnimationBehaviour::m_Animator)
        .Field("m_ProductGrabber", &CharacterAnimationBehaviour::m_ProductGrabber)
        .Field("m_PushBehaviour", &CharacterAnimationBehaviour::m_PushBehaviour)
        .Method("ProductsUpated", &CharacterAnimationBehaviour::ProductsUpated)
        .Method("CharacterPush", &CharacterAnimationBehaviour::CharacterPush)
        .Method("CharacterPushed", &CharacterAnimationBehaviour::CharacterPushed)
        .Method("CharacterPushedFinished", &CharacterAnimationBehaviour::CharacterPushedFinished);
    registry.Component<ai::CharacterAnimationPlayerBehaviour>("CharacterAnimationPlayerBehaviour")
        .Base<CharacterAnimationBehaviour>();
    registry.Component<ai::CharacterAnimationAIBehaviour>("CharacterAnimationAIBehaviour")
        .Base<CharacterAnimationBehaviour>();
    // The animator calls these by the names of the clips' events.
    registry.Component<CharacterAnimationCallback>("CharacterAnimationCallback")
        .Field("OnPush", &CharacterAnimationCallback::OnPush)
        .Field("OnPushFinished", &CharacterAnimationCallback::OnPushFinished)
        .Field("OnShowFallParticle", &CharacterAnimationCallback::OnShowFallParticle)
        .Method("Push", &CharacterAnimationCallback::Push)
        .Method("PushFinished", &CharacterAnimationCallback::PushFinished)
        .Method("ShowFallParticle", &CharacterAnimationCallback::ShowFallParticle);

    registry.Component<CharacterPushBehaviour>("CharacterPushBehaviour")
        .Property("IsInvincible", &CharacterPushBehaviour::IsInvincible)
        .Property("IsFalling", &CharacterPushBehaviour::IsFalling)
        .Field("m_RecoveryTime", &CharacterPushBehaviour::m_RecoveryTime)
        .Field("m_PushForce", &CharacterPushBehaviour::m_PushForce)
        .Field("m_InvincibilityTime", &CharacterPushBehaviour::m_InvincibilityTime)
        .Custom("m_NoCollisionLayer",
                [](CharacterPushBehaviour& p, const platform::Json& v, platform::LoadContext& ctx) {
                    DecodeLayerMask(p.m_NoCollisionLayer, v, ctx);
                })
        .Field("m_ProductGrabber", &CharacterPushBehaviour::m_ProductGrabber)
        .Method("StartPushCharacter", &CharacterPushBehaviour::StartPushCharacter)
        .Method("PushCharacter", &CharacterPushBehaviour::PushCharacter)
        .Method("FinishPushCharacter", &CharacterPushBehaviour::FinishPushCharacter)
        .Method("BePushed", &CharacterPushBehaviour::BePushed);
    registry.Component<CharacterPushPlayerBehaviour>("CharacterPushPlayerBehaviour").Base<CharacterPushBehaviour>();
    registry.Component<ai::CharacterPushAIBehaviour>("CharacterPushAIBehaviour").Base<CharacterPushBehaviour>();
    registry.Component<CharacterPushArea>("CharacterPushArea")
        .Field("m_PushBehaviour", &CharacterPushArea::m_PushBehaviour)
        .Field("OnPushStart", &CharacterPushArea::OnPushStart)
        .Field("OnPush", &CharacterPushArea::OnPush)
        .Field("OnPushFinish", &CharacterPushArea::OnPushFinish)
        .Method("OnPushCallback", &CharacterPushArea::OnPushCallback)
        .Method("OnPushFinished", &CharacterPushArea::OnPushFinished);
    registry.Component<CharacterPushHaptic>("CharacterPushHaptic");
    registry.Component<CharacterIntro>("CharacterIntro")
        .Field("m_RunIntro", &CharacterIntro::m_RunIntro)
        .Field("m_IntroPosition", &CharacterIntro::m_IntroPosition)
        .Field("m_Animator", &CharacterIntro::m_Animator)
        .Method("Do", &CharacterIntro::Do)
        .Property("IntroPosition", &CharacterIntro::IntroPosition)
        .Property("InitialPosition", &CharacterIntro::InitialPosition)
        .Property("IntroAnimationIndex", &CharacterIntro::IntroAnimationIndex);
    registry.Component<CharacterPlayerIntro>("CharacterPlayerIntro")
        .Base<CharacterIntro>()
        .Field("m_Arrow", &CharacterPlayerIntro::m_Arrow);
    registry.Component<CharacterDummyIntro>("CharacterDummyIntro").Field("m_ChangeToAngry", &CharacterDummyIntro::m_ChangeToAngry);
    CharacterEmojiReaction::Register(registry);
    CharacterEmojiReactionPlayer::Register(registry);
    CharacterBuffFeedback::Register(registry);
    CharacterUpgradeFeedback::Register(registry);
}

}  // namespace com::zarvo::cartbrawl::character
