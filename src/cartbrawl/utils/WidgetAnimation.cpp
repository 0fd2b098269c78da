#include "cartbrawl/utils/WidgetAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/animation/Animator.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Transform.h"

namespace com::zarvo::cartbrawl::utils {

namespace {
// A hidden widget keeps a sliver of size: a scale of zero has no inverse.
constexpr float c_Smallest = 1e-3f;
}  // namespace

void WidgetAnimation::Register(platform::TypeRegistry& registry) {
    registry.Component<WidgetAnimation>("WidgetAnimation")
        .Field("m_BumpScale", &WidgetAnimation::m_BumpScale)
        .Property("Size", &WidgetAnimation::Size);
}

void WidgetAnimation::Start() {
    m_animator = GetComponent<platform::Animator>();
    m_rest = GetTransform().LocalScale();
}

void WidgetAnimation::LateUpdate() {
    platform::Animator* animator = m_animator.Get();
    if (!animator) return;
    if (m_settled && animator->StateGeneration() == m_settledGeneration) return;
    const platform::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo();
    // Only the growing, shrinking and swelling states depend on how far they have played.
    const auto phase = [&state] { return std::clamp(state.Phase(), 0.0f, 1.0f); };
    const bool playing = state.IsName("Hide") || state.IsName("Show") || state.IsName("Bump") || state.IsName("Upgrade");
    if (state.IsName("Hide")) m_size = 1.0f - phase();
    else if (state.IsName("Hidden")) m_size = 0.0f;
    else if (state.IsName("Show")) m_size = phase();
    else if (state.IsName("Bump") || state.IsName("Upgrade")) m_size = 1.0f + (m_BumpScale - 1.0f) * std::sin(std::numbers::pi_v<float> * phase());
    else m_size = 1.0f;
    m_settled = !playing || (!state.Loop() && state.Phase() >= 1.0f);
    m_settledGeneration = animator->StateGeneration();
    // A widget at rest is left as it is: the same scale set again would tell every reader
    // of the object's pose (and of everything below it) that it may have changed.
    platform::Transform& t = GetTransform();
    const glm::vec3 scale = m_rest * std::max(m_size, c_Smallest);
    if (std::memcmp(&scale, &t.LocalScale(), sizeof scale) != 0) t.SetLocalScale(scale);
    // Settled, nothing changes until the animator enters another state: most widgets (every
    // product's price) rest for most of a match and leave the per-frame walk meanwhile.
    if (m_settled) {
        PauseLateUpdate();
        animator->ResumeAtStateEntry(*this);
    }
}

}  // namespace com::zarvo::cartbrawl::utils
