#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/core/Ref.h"
#include "platform/scene/World.h"

namespace platform {

void AnimationSystem::AfterUpdate(float dt) {
    // Weak handles: an event handler may destroy other animators during the walk.
    m_walk.clear();
    for (Animator* a : m_world.FindAll<Animator>()) m_walk.emplace_back(a);
    for (const Ref<Animator>& a : m_walk)
        if (Animator* animator = a.Get(); animator && !animator->IsDestroyed()) animator->Advance(dt);
}

}  // namespace platform
