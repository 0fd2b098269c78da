/*
 * Keeps the local pose as the source of truth and works out world values on demand. A change takes
 * a new stamp from a clock shared by all transforms and writes it through the subtree, which makes
 * the cached values there stale without touching them. A later read compares stamps and, if they
 * differ, recomputes from the parent, which refreshes itself the same way. World setters convert
 * to local values first, so they end in the same change step.
 */
#include "platform/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Math.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {
// Null for a root, whose local values then serve as its world values.
const Transform* ParentOf(const Transform& t) {
    const SceneObject* p = t.Object().Parent();
    return p ? &p->GetTransform() : nullptr;
}
}  // namespace

void Transform::StampTree(std::uint64_t stamp) {
    m_worldStamp = stamp;
    // Children finish first, so a child's waiting calls run before its parent's.
    for (SceneObject* child : m_owner->Children()) child->GetTransform().StampTree(stamp);
    // Kept on the object beside its children, which the walk reads anyway.
    if (HasWaiting()) CallWaiting();  // once the whole subtree reads the new pose
}

bool Transform::HasWaiting() const { return !m_owner->m_atTransformChange.empty(); }

void Transform::CallAtChange(std::function<void()> call) { m_owner->m_atTransformChange.push_back(std::move(call)); }

void Transform::CallWaiting() {
    // A call that registers again would otherwise grow the vector being looped over; after the
    // swap it lands in the emptied list and waits for the next change.
    std::vector<std::function<void()>> calls;
    calls.swap(m_owner->m_atTransformChange);  // a call may wait again at once
    for (const auto& call : calls) call();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    m_localPosition = p;
    Changed();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // The matrix conversion expects a unit quaternion; another length would distort the axes.
    m_localRotation = glm::normalize(q);
    Changed();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    m_localScale = s;
    Changed();
}
glm::vec3 Transform::LocalEulerAngles() const { return ToEulerDegrees(m_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

const glm::mat4& Transform::CachedLocalToWorld() const {
    if (m_matrixStamp != m_worldStamp) {
        // Applied right to left: scale, then rotation, then translation. Unrotated, with scale 2
        // and position 5, a local 1 lands at 7.
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                                glm::scale(glm::mat4(1.0f), m_localScale);
        const Transform* parent = ParentOf(*this);
        // The recursion stops at the first ancestor whose matrix is current.
        m_localToWorld = parent ? parent->CachedLocalToWorld() * local : local;
        m_matrixStamp = m_worldStamp;
    }
    return m_localToWorld;
}
const glm::mat4& Transform::CachedWorldToLocal() const {
    if (m_inverseStamp != m_worldStamp) {
        m_worldToLocal = glm::inverse(CachedLocalToWorld());
        m_inverseStamp = m_worldStamp;
    }
    return m_worldToLocal;
}
glm::mat4 Transform::LocalToWorld() const { return CachedLocalToWorld(); }
glm::mat4 Transform::WorldToLocal() const { return CachedWorldToLocal(); }

// Uses the parent's matrix, so reading a position does not build this object's own. Under an
// unrotated parent at 10 with scale 2, local 3 gives 16.
glm::vec3 Transform::WorkOutPosition() const {
    const Transform* parent = ParentOf(*this);
    m_worldPosition = parent ? parent->TransformPoint(m_localPosition) : m_localPosition;
    m_positionStamp = m_worldStamp;
    return m_worldPosition;
}
glm::quat Transform::WorkOutRotation() const {
    const Transform* parent = ParentOf(*this);
    // Composes rotations only, so scale never enters; normalising keeps rounding from building up
    // down a deep chain.
    m_worldRotation = parent ? glm::normalize(parent->Rotation() * m_localRotation) : m_localRotation;
    m_rotationStamp = m_worldStamp;
    return m_worldRotation;
}
// Multiplied per axis and not cached, so each call walks to the root. Rotation is ignored, which
// makes it approximate under a rotated child of an unevenly scaled parent.
glm::vec3 Transform::LossyScale() const {
    const Transform* parent = ParentOf(*this);
    return parent ? parent->LossyScale() * m_localScale : m_localScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    const Transform* parent = ParentOf(*this);
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const glm::quat& q) {
    const Transform* parent = ParentOf(*this);
    // World is parent times local, so the parent's inverse goes on the left: a parent turned 90
    // degrees and a wanted 120 about the same axis leave 30.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // Both from the parent as it is (setting either leaves it alone), then one change for
    // the pair: the children are told once.
    const Transform* parent = ParentOf(*this);
    m_localPosition = parent ? parent->InverseTransformPoint(p) : p;
    m_localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * q : q);
    Changed();
}
glm::vec3 Transform::EulerAngles() const { return ToEulerDegrees(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerDegrees(degrees)); }

glm::vec3 Transform::Forward() const { return Rotation() * kForward; }
glm::vec3 Transform::Right() const { return Rotation() * kRight; }
glm::vec3 Transform::Up() const { return Rotation() * kUp; }
void Transform::SetForward(const glm::vec3& forward) { SetRotation(LookRotation(forward, kUp)); }
void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    SetRotation(LookRotation(target - Position(), up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    // The w of 1 lets the translation apply; directions go through the rotation alone instead.
    return glm::vec3(CachedLocalToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(CachedWorldToLocal() * glm::vec4(world, 1.0f));
}

}  // namespace platform
