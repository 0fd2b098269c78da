#include "cartbrawl/product/ProductTypes.h"

#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/DropAreaProductPlace.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/GrabbableProductData.h"
#include "cartbrawl/product/MoneyPile.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/ProductGrabberHaptic.h"
#include "cartbrawl/product/ProductGrabberParameters.h"
#include "cartbrawl/product/ProductGrabberParametersPlayer.h"
#include "cartbrawl/product/ProductPileAnimation.h"
#include "cartbrawl/product/ProductSpawner.h"
#include "cartbrawl/product/TeamScore.h"
#include "cartbrawl/ui/ScoreUiTypes.h"
#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/data/Buff.h"
#include "cartbrawl/data/UpgradeData.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "cartbrawl/utils/TagSelectorAttribute.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::product {

void RegisterProductTypes(platform::TypeRegistry& registry) {
    registry.Asset<GrabbableProductData>("GrabbableProductData")
        .Field("m_Weight", &GrabbableProductData::m_Weight)
        .Field("m_Value", &GrabbableProductData::m_Value)
        .Field("m_IsSpecial", &GrabbableProductData::m_IsSpecial);

    registry.Asset<ProductGrabberParameters>("ProductGrabberParameters")
        .Field("m_MaxItens", &ProductGrabberParameters::m_MaxItens)
        .Field("m_MaxWeight", &ProductGrabberParameters::m_MaxWeight);
    registry.Asset<ProductGrabberParametersPlayer>("ProductGrabberParametersPlayer")
        .Base<ProductGrabberParameters>()
        .Field("m_CarryBuff", &ProductGrabberParametersPlayer::m_CarryBuff)
        .Field("m_CarryUpgrade", &ProductGrabberParametersPlayer::m_CarryUpgrade);

    registry.Component<GrabbableProduct>("GrabbableProduct")
        .Field("m_Data", &GrabbableProduct::m_Data)
        .Field("m_DropAreaTag", &GrabbableProduct::m_DropAreaTag, standards::TagSelectorAttribute{})
        .Field("m_StackPoint", &GrabbableProduct::m_StackPoint)
        .Field("m_ChangeColorOnGrab", &GrabbableProduct::m_ChangeColorOnGrab)
        .Field("m_DropAreaRotation", &GrabbableProduct::m_DropAreaRotation)
        .Field("m_DropAreaStackPoint", &GrabbableProduct::m_DropAreaStackPoint)
        .Field("m_GrabAnimationCurve", &GrabbableProduct::m_GrabAnimationCurve)
        .Field("m_GrabAnimationCurveY", &GrabbableProduct::m_GrabAnimationCurveY)
        .Field("m_IncomeAnimator", &GrabbableProduct::m_IncomeAnimator)
        .Field("m_IncomeLabel", &GrabbableProduct::m_IncomeLabel)
        .Field("m_DropParticle", &GrabbableProduct::m_DropParticle)
        .Field("m_MeshRenderer", &GrabbableProduct::m_MeshRenderer)
        .Method("FinishDrop", &GrabbableProduct::FinishDrop)
        .Property("Grabber", &GrabbableProduct::Grabber)
        .Property("DropArea", &GrabbableProduct::DropArea)
        .Property("LastDropArea", &GrabbableProduct::LastDropArea)
        .Property("IsDropping", &GrabbableProduct::IsDropping)
        .Property("IsGrabbing", &GrabbableProduct::IsGrabbing)
        .Property("IsReady", &GrabbableProduct::IsReady)
        .Property("DropTime", &GrabbableProduct::DropTime);

    registry.Component<ProductGrabber>("ProductGrabber")
        .Property("LastGrabCheckTime", &ProductGrabber::LastGrabCheckTime)
        .Field("m_Parameters", &ProductGrabber::m_Parameters)
        .Field("m_ItensHolder", &ProductGrabber::m_ItensHolder)
        .Field("m_PushBehaviour", &ProductGrabber::m_PushBehaviour)
        .Method("DropAllProduct", static_cast<void (ProductGrabber::*)()>(&ProductGrabber::DropAllProduct))
        .Method("Pause", &ProductGrabber::Pause)
        .Method("Resume", &ProductGrabber::Resume)
        .Property("ProductsCarryingCount", &ProductGrabber::ProductsCarryingCount)
        .Property("CarryingProducts", &ProductGrabber::CarryingProducts)
        .Property("WeightCarrying", &ProductGrabber::WeightCarrying)
        .Property("IsPaused", &ProductGrabber::IsPaused);
    registry.Component<ProductGrabberHaptic>("ProductGrabberHaptic");
    registry.Component<ProductPileAnimation>("ProductPileAnimation")
        .Field("m_InclinationAmountXStep", &ProductPileAnimation::m_InclinationAmountXStep)
        .Field("m_InclinationAmountZStep", &ProductPileAnimation::m_InclinationAmountZStep)
        .Field("m_Speed", &ProductPileAnimation::m_Speed);

    registry.Component<MoneyPile>("MoneyPile")
        .Property("IsFull", &MoneyPile::IsFull)
        .Field("m_Moneys", &MoneyPile::m_Moneys)
        .Method("AddMoney", &MoneyPile::AddMoney);
    registry.Component<DropArea>("DropArea")
        .Field("m_AreaMark", &DropArea::m_AreaMark)
        .Field("m_ValueBackground", &DropArea::m_ValueBackground)
        .Field("m_Text", &DropArea::m_Text)
        .Field("m_ValueLabel", &DropArea::m_ValueLabel)
        .Field("m_TagAnimator", &DropArea::m_TagAnimator)
        .Field("m_MoneyPiles", &DropArea::m_MoneyPiles)
        .Property("DroppedProducts", &DropArea::DroppedProducts)
        .Property("CharacterTeam", &DropArea::CharacterTeam)
        .Property("TeamScore", &DropArea::TeamScore);
    registry.Component<DropAreaProductPlace>("DropAreaProductPlace");
    registry.Component<character::TeamScore>("TeamScore")
        .Field("m_CharacterTeam", &character::TeamScore::m_CharacterTeam)
        .Field("m_ProductValuePerLevel", &character::TeamScore::m_ProductValuePerLevel)
        .Method("UpdateScore", &character::TeamScore::UpdateScore)
        .Property("Score", &character::TeamScore::Score)
        .Property("CharacterDropArea", &character::TeamScore::CharacterDropArea)
        .Property("ProductValueOnThisLevel", &character::TeamScore::ProductValueOnThisLevel);

    registry.Component<ProductSpawner>("ProductSpawner")
        .Field("m_InitialSpawnDelay", &ProductSpawner::m_InitialSpawnDelay)
        .Field("m_SpawnIntervals", &ProductSpawner::m_SpawnIntervals)
        .Field("m_StopAfterLastInterval", &ProductSpawner::m_StopAfterLastInterval)
        .Field("m_ProductsToSpawn", &ProductSpawner::m_ProductsToSpawn)
        .Field("m_AreasToSpawn", &ProductSpawner::m_AreasToSpawn)
        .Field("m_IsPaused", &ProductSpawner::m_IsPaused)
        .Method("StartSpawn", &ProductSpawner::StartSpawn)
        .Method("StopSpawn", &ProductSpawner::StopSpawn)
        .Method("PauseSpawn", &ProductSpawner::PauseSpawn)
        .Method("ResumeSpawn", &ProductSpawner::ResumeSpawn)
        .Method("SpawnProduct", &ProductSpawner::SpawnProduct)
        .Property("SpawnCount", &ProductSpawner::SpawnCount);

    ui::RegisterScoreUiTypes(registry);
}

}  // namespace com::zarvo::cartbrawl::product
