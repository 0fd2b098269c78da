/*
 * Hands the caller's registry to the controller asset type first, then to the animator component
 * type.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"

namespace platform {

void RegisterAnimationTypes(TypeRegistry& registry) {
    AnimatorController::Register(registry);
    Animator::Register(registry);
}

}  // namespace platform
