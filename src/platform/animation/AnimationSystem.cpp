#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/core/Ref.h"
#include "platform/scene/World.h"

namespace platform {

void AnimationSystem::AfterUpdate(float dt) {
    // Weak handles: an event handler may destroy other animators during the walk. The list
    // is kept from frame to frame and made again only when the set of animators changed
    // (a handle that reads as null or as another animator means it did).
    // While no component came or went, the world's answer is the one kept.
    if (m_world.ComponentsVersion() != m_walkVersion) {
        const std::vector<Animator*> found = m_world.FindAll<Animator>();
        bool same = found.size() == m_walk.size();
        for (std::size_t i = 0; same && i < found.size(); ++i) same = m_walk[i].Get() == found[i];
        if (!same) m_walk.assign(found.begin(), found.end());
        m_walkVersion = m_world.ComponentsVersion();
    }
    for (const Ref<Animator>& a : m_walk)
        if (Animator* animator = a.Get(); animator && !animator->IsDestroyed()) animator->Advance(dt);
}

}  // namespace platform
