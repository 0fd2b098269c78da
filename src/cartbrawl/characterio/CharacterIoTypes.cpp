#include "cartbrawl/characterio/CharacterIoTypes.h"

#include "cartbrawl/characterio/CharacterIOInput.h"
#include "cartbrawl/characterio/CharacterIOMovement.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::characterio {

void RegisterCharacterIoTypes(platform::TypeRegistry& registry) {
    registry.Component<CharacterIOMovement>("CharacterIOMovement")
        .Field("m_Speed", &CharacterIOMovement::m_Speed)
        .Field("m_RotationSpeed", &CharacterIOMovement::m_RotationSpeed)
        .Field("m_Model", &CharacterIOMovement::m_Model)
        .Field("m_TimeToStop", &CharacterIOMovement::m_TimeToStop)
        .Method("Stop", &CharacterIOMovement::Stop)
        .Method("ForceStop", &CharacterIOMovement::ForceStop)
        .Method("LockMovement", &CharacterIOMovement::LockMovement)
        .Method("UnlockMovement", &CharacterIOMovement::UnlockMovement)
        .Method("AddSpeedModified", &CharacterIOMovement::AddSpeedModified)
        .Method("UpdateMaxSpeed", &CharacterIOMovement::UpdateMaxSpeed)
        .Property("MaxSpeed", &CharacterIOMovement::MaxSpeed, &CharacterIOMovement::SetMaxSpeed)
        .Property("MoveDirection", &CharacterIOMovement::MoveDirection)
        .Property("CanMove", &CharacterIOMovement::CanMove, &CharacterIOMovement::SetCanMove);
    registry.Component<CharacterIOInput>("CharacterIOInput")
        .Property("TimeTapDown", &CharacterIOInput::TimeTapDown)
        .Property("LastTouchPosition", &CharacterIOInput::LastTouchPosition).Field("m_TapThreshold", &CharacterIOInput::m_TapThreshold);
}

}  // namespace com::zarvo::characterio
