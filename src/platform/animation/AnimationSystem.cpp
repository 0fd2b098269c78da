#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/core/Ref.h"
#include "platform/scene/World.h"

namespace platform {

void AnimationSystem::AfterUpdate(float dt) {
    // Weak handles: an event handler may destroy other animators during the walk.
    std::vector<Ref<Animator>> animators;
    for (Animator* a : m_world.FindAll<Animator>()) animators.emplace_back(a);
    for (const Ref<Animator>& a : animators)
        if (Animator* animator = a.Get(); animator && !animator->IsDestroyed()) animator->Advance(dt);
}

}  // namespace platform
