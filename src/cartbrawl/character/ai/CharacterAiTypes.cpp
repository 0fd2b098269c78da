#include "cartbrawl/character/ai/CharacterAiTypes.h"

#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/character/ai/CharacterAIAggressive.h"
#include "cartbrawl/character/ai/CharacterAIBase.h"
#include "cartbrawl/character/ai/CharacterAIPassive.h"
#include "cartbrawl/character/ai/CharacterAIPassiveAggressive.h"
#include "cartbrawl/character/ai/CharacterAISpecialProductSeeker.h"
#include "cartbrawl/character/ai/CharacterAITutorial.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/ProductSpawner.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::character::ai {

void RegisterCharacterAiTypes(platform::TypeRegistry& registry) {
    registry.Component<CharacterAIBase>("CharacterAIBase")
        .Property("ProductToGrab", &CharacterAIBase::ProductToGrab)
        .Field("m_ChanceToGetAnotherBox", &CharacterAIBase::m_ChanceToGetAnotherBox)
        .Field("m_ProductGrabber", &CharacterAIBase::m_ProductGrabber)
        .Field("m_PushBehaviour", &CharacterAIBase::m_PushBehaviour)
        .Method("StartGame", &CharacterAIBase::StartGame)
        .Method("EndGame", &CharacterAIBase::EndGame)
        .Method("PauseGame", &CharacterAIBase::PauseGame)
        .Method("ResumeGame", &CharacterAIBase::ResumeGame)
        .Method("SearchProductToGrab", &CharacterAIBase::SearchProductToGrab)
        .Method("StopSearchProductToGrab", &CharacterAIBase::StopSearchProductToGrab)
        .Method("BackToDropZone", &CharacterAIBase::BackToDropZone)
        .Method("ProductGrabbed", &CharacterAIBase::ProductGrabbed)
        .Method("ProductDropped", &CharacterAIBase::ProductDropped)
        .Method("StopBehaviour", &CharacterAIBase::StopBehaviour)
        .Method("ResumeBehaviourAfterBePushed", &CharacterAIBase::ResumeBehaviourAfterBePushed);
    registry.Component<CharacterAIPassive>("CharacterAIPassive").Base<CharacterAIBase>();
    registry.Component<CharacterAIPassiveAggressive>("CharacterAIPassiveAggressive").Base<CharacterAIBase>();
    registry.Component<CharacterAIAggressive>("CharacterAIAggressive")
        .Property("IsSeekingPlayer", &CharacterAIAggressive::IsSeekingPlayer)
        .Base<CharacterAIBase>()
        .Field("m_Player", &CharacterAIAggressive::m_Player)
        .Field("m_DistanceToSeekPlayer", &CharacterAIAggressive::m_DistanceToSeekPlayer);
    registry.Component<CharacterAISpecialProductSeeker>("CharacterAISpecialProductSeeker")
        .Base<CharacterAIBase>()
        .Field("m_SpecialProductSpawner", &CharacterAISpecialProductSeeker::m_SpecialProductSpawner)
        .Method("SeekSpecialProduct", &CharacterAISpecialProductSeeker::SeekSpecialProduct);
    registry.Component<CharacterAITutorial>("CharacterAITutorial")
        .Base<CharacterAIBase>()
        .Field("m_ProductsCarrying", &CharacterAITutorial::m_ProductsCarrying);
}

}  // namespace com::zarvo::cartbrawl::character::ai
