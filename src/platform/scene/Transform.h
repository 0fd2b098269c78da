#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class SceneObject;

/// Position, rotation and scale of a scene object, local to its parent. World values are
/// derived through the parent chain. Every change bumps `Version()` so the physics layer
/// can tell a move made by code (a teleport) from its own.
class Transform {
public:
    explicit Transform(SceneObject& owner) : m_owner(&owner) {}

    SceneObject& Object() const { return *m_owner; }

    const glm::vec3& LocalPosition() const { return m_localPosition; }
    const glm::quat& LocalRotation() const { return m_localRotation; }
    const glm::vec3& LocalScale() const { return m_localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const { return m_positionStamp == m_worldStamp ? m_worldPosition : WorkOutPosition(); }
    glm::quat Rotation() const { return m_rotationStamp == m_worldStamp ? m_worldRotation : WorkOutRotation(); }
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    void SetForward(const glm::vec3& forward);
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }

    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(Rotation()) * world;
    }

    std::uint64_t Version() const { return m_version; }
    /// Changes whenever the world pose may have changed: this transform or one above it was
    /// set, or the chain of parents changed. Equal stamps mean nothing on the way to the
    /// root moved, so a reader that kept one need not walk the parents to know.
    std::uint64_t WorldStamp() const { return m_worldStamp; }
    /// The chain of parents changed (the object was moved under another parent).
    void ParentChanged() { StampTree(++s_clock); }
    /// Calls `call` once, at the next change to the world pose (this transform or one above
    /// it set, or the chain of parents changed) or to the object's layer, right after the
    /// change: for work that can rest while its object stands as it is.
    void CallAtChange(std::function<void()> call);
    /// The object's layer changed (the calls waiting are made).
    void LayerChanged() {
        if (HasWaiting()) CallWaiting();
    }

private:
    void Changed() {
        ++m_version;
        StampTree(++s_clock);
    }
    void StampTree(std::uint64_t stamp);
    void CallWaiting();
    bool HasWaiting() const;
    glm::vec3 WorkOutPosition() const;
    glm::quat WorkOutRotation() const;
    const glm::mat4& CachedLocalToWorld() const;
    const glm::mat4& CachedWorldToLocal() const;

    static inline std::uint64_t s_clock = 0;
    SceneObject* m_owner;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    std::uint64_t m_version = 0;
    std::uint64_t m_worldStamp = ++s_clock;
    // World values worked out on first use and kept while the world stamp is the one they
    // were worked out under: a stamp of 0 is never a world stamp, so they start stale.
    // Reading many objects under one parent, or one object many times a frame, then walks
    // the chain of parents once per change instead of once per question.
    mutable std::uint64_t m_positionStamp = 0;
    mutable std::uint64_t m_rotationStamp = 0;
    mutable std::uint64_t m_matrixStamp = 0;
    mutable std::uint64_t m_inverseStamp = 0;
    mutable glm::vec3 m_worldPosition{0.0f};
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::mat4 m_localToWorld{1.0f};
    mutable glm::mat4 m_worldToLocal{1.0f};
};

}  // namespace platform
