/*
 * Hands one type registry to the static Register of each component listed here, which adds its
 * name, fields and callable methods. A new component in this folder needs both its include and a
 * call below, or this function leaves it unregistered. TagSelectorAttribute has no Register and
 * takes no part.
 */
#include "cartbrawl/utils/UtilsTypes.h"

#include "cartbrawl/utils/ObjectEnableStateByLevel.h"
#include "cartbrawl/utils/AlwaysFaceCamera.h"
#include "cartbrawl/utils/FaceCameraPlane.h"
#include "cartbrawl/utils/FloatingText.h"
#include "cartbrawl/utils/KeepOnScreen.h"
#include "cartbrawl/utils/LoopRotationSinusoid.h"
#include "cartbrawl/utils/MimicRotation.h"
#include "cartbrawl/utils/MovePosition.h"
#include "cartbrawl/utils/PositionColorAnimator.h"
#include "cartbrawl/utils/RewardedVideoButton.h"
#include "cartbrawl/utils/SequenceHost.h"
#include "cartbrawl/utils/SetShaderProperty.h"
#include "cartbrawl/utils/WidgetAnimation.h"

namespace com::zarvo::cartbrawl::utils {

// LoopRotationSinusoid and SetShaderProperty are called with a leading :: because they are
// declared in the global namespace, unlike their neighbours.
void RegisterUtilsTypes(platform::TypeRegistry& registry) {
    SequenceHost::Register(registry);
    ObjectEnableStateByLevel::Register(registry);
    FloatingText::Register(registry);
    PositionColorAnimator::Register(registry);
    MovePosition::Register(registry);
    MimicRotation::Register(registry);
    AlwaysFaceCamera::Register(registry);
    FaceCameraPlane::Register(registry);
    KeepOnScreen::Register(registry);
    WidgetAnimation::Register(registry);
    ::LoopRotationSinusoid::Register(registry);
    ::SetShaderProperty::Register(registry);
    RewardedVideoButton::Register(registry);
}

}  // namespace com::zarvo::cartbrawl::utils
