#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"
#include "platform/data/TypeRegistry.h"

namespace platform {

void RegisterAnimationTypes(TypeRegistry& registry) {
    registry.Asset<AnimatorController>("AnimatorController")
        .Field("m_Parameters", &AnimatorController::m_Parameters)
        .Field("m_States", &AnimatorController::m_States)
        .Field("m_Transitions", &AnimatorController::m_Transitions)
        .Field("m_DefaultState", &AnimatorController::m_DefaultState);
    registry.Component<Animator>("Animator")
        .Field("m_Controller", &Animator::m_Controller)
        .Field("m_Speed", &Animator::m_Speed);
}

}  // namespace platform
