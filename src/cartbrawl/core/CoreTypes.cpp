#include "cartbrawl/core/CoreTypes.h"

#include "cartbrawl/core/GameController.h"
#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/product/ProductSpawner.h"
#include "cartbrawl/ui/BuffScreen.h"
#include "cartbrawl/ui/CountdownUI.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::core {

void RegisterCoreTypes(platform::TypeRegistry& registry) {
    registry.Component<GameController>("GameController")
        .Field("m_GameTime", &GameController::m_GameTime)
        .Field("m_StartCountdown", &GameController::m_StartCountdown)
        .Field("m_GameCountdown", &GameController::m_GameCountdown)
        .Field("m_ProductSpawners", &GameController::m_ProductSpawners)
        .Field("m_BuffScreen", &GameController::m_BuffScreen)
        .Field("OnPreStartGame", &GameController::OnPreStartGame)
        .Field("OnStartCountdown", &GameController::OnStartCountdown)
        .Field("OnGamePause", &GameController::OnGamePause)
        .Field("OnGameResume", &GameController::OnGameResume)
        .Field("OnGameStart", &GameController::OnGameStart)
        .Field("OnGameEnd", &GameController::OnGameEnd)
        .Field("OnExtraStart", &GameController::OnExtraStart)
        .Method("TryToStartGame", &GameController::TryToStartGame)
        .Method("FinishBuffScreen", &GameController::FinishBuffScreen)
        .Method("StartInitialCountdown", &GameController::StartInitialCountdown)
        .Method("StartGame", &GameController::StartGame)
        .Method("EndGame", &GameController::EndGame)
        .Method("ForceEndGame", &GameController::ForceEndGame)
        .Method("PauseGame", &GameController::PauseGame)
        .Method("ResumeGame", &GameController::ResumeGame)
        .Method("ExtraTime", &GameController::ExtraTime)
        .Method("LoadLevelSelect", &GameController::LoadLevelSelect)
        .Method("LoadBonusLevel", &GameController::LoadBonusLevel)
        .Property("IsPaused", &GameController::IsPaused);
    PlayerData::Register(registry);
}

}  // namespace com::zarvo::cartbrawl::core
