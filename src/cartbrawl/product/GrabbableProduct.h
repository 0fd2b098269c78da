#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
class Animator;
class Collider;
class ConfigurableJoint;
class MeshRenderer;
class ParticleEffect;
class Rigidbody;
class WorldText;
}  // namespace platform

namespace com::zarvo::cartbrawl::product {

class DropArea;
class GrabbableProductData;
class ProductGrabber;

/// One product in the arena. It lies on the floor until a grabber takes it, flies onto the
/// top of the carrier's stack and is jointed to the product below; released, it falls and
/// rolls, or, released into a drop area, it is thrown at the area's centre and counted there
/// one second later.
class GrabbableProduct : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// Raised when a drop into a drop area has finished, just before the product goes inactive.
    platform::Event<GrabbableProduct*> OnFinishDrop;
    /// Raised at the end of every grab.
    platform::Event<GrabbableProduct*> OnGrabbed;

    /// Seconds after a drop during which the product cannot be grabbed.
    static constexpr float c_DelayToBePickedUpAgain = 0.5f;

    // Authored.
    GrabbableProductData* m_Data = nullptr;
    std::string m_DropAreaTag;
    platform::Ref<platform::SceneObject> m_StackPoint;
    bool m_ChangeColorOnGrab = true;
    glm::vec3 m_DropAreaRotation{0.0f};
    platform::Ref<platform::SceneObject> m_DropAreaStackPoint;

    /// The enabled products, in enabling order.
    static inline std::vector<GrabbableProduct*> All;

    platform::SequenceHandle GrabSequence;
    platform::SequenceHandle ChangeColorSequence;

    // Authored look and motion.
    platform::AnimationCurve m_GrabAnimationCurve;
    platform::AnimationCurve m_GrabAnimationCurveY;
    platform::Ref<platform::Animator> m_IncomeAnimator;
    platform::Ref<platform::WorldText> m_IncomeLabel;
    platform::Ref<platform::ParticleEffect> m_DropParticle;
    platform::Ref<platform::MeshRenderer> m_MeshRenderer;

    // Properties.
    GrabbableProductData* Data() const { return m_Data; }
    platform::Transform* StackPoint() const;
    const glm::vec3& DropAreaRotation() const { return m_DropAreaRotation; }
    /// The stacking point used in a placement slot, or the ordinary stack point.
    platform::Transform* DropAreaStackPoint() const;
    ProductGrabber* Grabber() const { return m_grabber.Get(); }
    product::DropArea* DropArea() const { return m_dropArea.Get(); }
    product::DropArea* LastDropArea() const { return m_lastDropArea.Get(); }
    bool IsDropping() const { return m_isDropping; }
    platform::Rigidbody* Rigidbody() const;
    platform::Collider* Collider() const { return m_collider.Get(); }
    int OriginalLayer() const { return m_originalLayer; }
    float DropTime() const { return m_dropTime; }
    bool IsReady() const { return m_isReady; }
    platform::ConfigurableJoint* Joint() const { return m_joint.Get(); }
    bool IsGrabbing() const { return m_isGrabbing; }

    bool IsGrabbed() const { return Grabber() != nullptr; }
    bool IsInDropArea() const { return DropArea() != nullptr; }
    bool WasInDropArea() const { return LastDropArea() != nullptr; }
    bool CanBeGrabbed() const;

    // Operations.
    /// Takes the product onto `grabber`'s stack at `index` (0 = bottom); unless forced, only
    /// when `CanBeGrabbed`.
    void Grab(ProductGrabber* grabber, int index, bool force);
    /// Releases the product from its stack, into `dropArea` when one is given.
    void Drop(product::DropArea* dropArea);
    /// Sends the product into a drop area when `possibleDropArea` is one.
    void CheckDropArea(platform::Transform* possibleDropArea);
    /// Throws the product at the area's centre; it is counted when the drop finishes.
    void DropOnDropArea(product::DropArea* dropArea);
    /// Completes a drop into a drop area (a delayed call one second after the throw).
    void FinishDrop();
    void SetPosition(const glm::vec3& position);

    // Hooks.
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::Sequence GrabFlight(platform::Ref<platform::SceneObject> stackPoint, int itemsBelow, int index);
    platform::Sequence ChangeColor(platform::Color target);
    void StartColorFade(const platform::Color& target);
    void FadeToGray();
    /// Records the body, collider and starting layer once, before the first frame or the
    /// first grab, whichever comes first.
    void Prepare();

    platform::Ref<ProductGrabber> m_grabber;
    platform::Ref<product::DropArea> m_dropArea;
    platform::Ref<product::DropArea> m_lastDropArea;
    bool m_isDropping = false;
    platform::Ref<platform::Rigidbody> m_rigidbody;
    platform::Ref<platform::Collider> m_collider;
    int m_originalLayer = 0;
    float m_dropTime = -0.5f;
    bool m_isReady = false;
    platform::Ref<platform::ConfigurableJoint> m_joint;
    bool m_isGrabbing = false;
    bool m_prepared = false;
};

}  // namespace com::zarvo::cartbrawl::product
