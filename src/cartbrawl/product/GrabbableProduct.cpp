/*
 * Moves a product between lying free, flying to a carrier, hanging in its stack and being thrown
 * into a drop area. Grab ends a running throw, removes the body and starts GrabFlight, which waits
 * for its turn in the stack and then adds a new body and joint. Drop undoes the carrying and
 * throws the product at the given area or at one it finds on the spot. DropOnDropArea schedules
 * FinishDrop, which reports to the area and deactivates the object. The steps share m_grabber,
 * m_dropArea and the two flags m_isGrabbing and m_isDropping.
 */
#include "cartbrawl/product/GrabbableProduct.h"

#include <algorithm>
#include <string>

#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProductData.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "platform/animation/Animator.h"
#include "cartbrawl/utils/TagSelectorAttribute.h"
#include "platform/data/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/World.h"

namespace com::zarvo::cartbrawl::product {

namespace {
constexpr float c_GrabFlightLength = 0.5f;
constexpr float c_ColorFadeLength = 0.5f;
constexpr float c_FinishDropDelay = 1.0f;
constexpr float c_DropHorizontalImpulse = 5.0f;
constexpr float c_DropVerticalImpulse = 1.0f;
constexpr float c_ReleaseProbeRadius = 0.1f;
const platform::Color c_ReleasedColor{0.5f, 0.5f, 0.5f, 1.0f};

/// "PlayerBlue" carries its products on "ProductBlue": every "Player" becomes "Product".
std::string CarriedLayerName(std::string name) {
    const std::string from = "Player";
    const std::string to = "Product";
    // The search resumes behind the inserted text, so a replacement is not scanned again. A name
    // without "Player" comes back unchanged.
    for (std::size_t at = name.find(from); at != std::string::npos; at = name.find(from, at + to.size()))
        name.replace(at, from.size(), to);
    return name;
}
}  // namespace

// "FinishDrop" is also the string that DropOnDropArea schedules and Grab cancels, so the three
// must stay the same.
void GrabbableProduct::Register(platform::TypeRegistry& registry) {
    registry.Component<GrabbableProduct>("GrabbableProduct")
        .Field("m_Data", &GrabbableProduct::m_Data)
        .Field("m_DropAreaTag", &GrabbableProduct::m_DropAreaTag, standards::TagSelectorAttribute{})
        .Field("m_StackPoint", &GrabbableProduct::m_StackPoint)
        .Field("m_ChangeColorOnGrab", &GrabbableProduct::m_ChangeColorOnGrab)
        .Field("m_DropAreaRotation", &GrabbableProduct::m_DropAreaRotation)
        .Field("m_DropAreaStackPoint", &GrabbableProduct::m_DropAreaStackPoint)
        .Field("m_GrabAnimationCurve", &GrabbableProduct::m_GrabAnimationCurve)
        .Field("m_GrabAnimationCurveY", &GrabbableProduct::m_GrabAnimationCurveY)
        .Field("m_IncomeAnimator", &GrabbableProduct::m_IncomeAnimator)
        .Field("m_IncomeLabel", &GrabbableProduct::m_IncomeLabel)
        .Field("m_DropParticle", &GrabbableProduct::m_DropParticle)
        .Field("m_MeshRenderer", &GrabbableProduct::m_MeshRenderer)
        .Method("FinishDrop", &GrabbableProduct::FinishDrop)
        .Property("Grabber", &GrabbableProduct::Grabber)
        .Property("DropArea", &GrabbableProduct::DropArea)
        .Property("LastDropArea", &GrabbableProduct::LastDropArea)
        .Property("IsDropping", &GrabbableProduct::IsDropping)
        .Property("IsGrabbing", &GrabbableProduct::IsGrabbing)
        .Property("IsReady", &GrabbableProduct::IsReady)
        .Property("DropTime", &GrabbableProduct::DropTime);
}

platform::Transform* GrabbableProduct::StackPoint() const {
    platform::SceneObject* point = m_StackPoint.Get();
    return point ? &point->GetTransform() : nullptr;
}

platform::Transform* GrabbableProduct::DropAreaStackPoint() const {
    if (platform::SceneObject* point = m_DropAreaStackPoint.Get()) return &point->GetTransform();
    return StackPoint();
}

// Turns a body that is already destroyed but still referenced into null, so callers need just one
// check and DropOnDropArea knows when to add a new one.
platform::Rigidbody* GrabbableProduct::Rigidbody() const {
    platform::Rigidbody* body = m_rigidbody.Get();
    return body && !body->IsDestroyed() ? body : nullptr;
}

// The pickup delay runs from DropTime, which Drop sets to the current time and FinishDrop sets
// back by the whole delay.
bool GrabbableProduct::CanBeGrabbed() const {
    return IsReady() && !IsGrabbed() && !IsDropping() && !IsInDropArea() &&
           platform::Time::time() - DropTime() >= c_DelayToBePickedUpAgain;
}

// Together with OnDisable this keeps All to the products that are enabled.
void GrabbableProduct::OnEnable() { All.push_back(this); }

void GrabbableProduct::OnDisable() { std::erase(All, this); }

void GrabbableProduct::Start() { Prepare(); }

void GrabbableProduct::Prepare() {
    // A product can be grabbed in the physics step before its first frame; the layer it
    // started on must be the one it returns to, never the carried one.
    if (m_prepared) return;
    m_prepared = true;
    m_rigidbody = GetComponent<platform::Rigidbody>();
    m_collider = GetComponent<platform::Collider>();
    m_originalLayer = Object().Layer();
    if (platform::WorldText* label = m_IncomeLabel.Get()) {
        // appended rather than "$" + text: g++ 12 warns falsely (-Wrestrict) on that form
        std::string text = std::to_string(m_Data ? m_Data->Value() : 0);
        text.insert(text.begin(), '$');
        label->SetText(std::move(text));
    }
}

void GrabbableProduct::OnCollisionEnter(const platform::Collision&) { m_isReady = true; }

void GrabbableProduct::OnTriggerEnter(platform::Collider& other) { CheckDropArea(&other.GetTransform()); }

// Hands the product to a grabber. With force the CanBeGrabbed test is skipped, so the product may
// still be in mid-throw or on another state that the test would refuse. The body goes away for the
// flight and comes back at the end of GrabFlight.
void GrabbableProduct::Grab(ProductGrabber* grabber, int index, bool force) {
    if (!grabber) {
        platform::Log::Error("[GrabbableProduct] Grab without a grabber");
        return;
    }
    if (!force && !CanBeGrabbed()) return;
    Prepare();

    // A forced take of a product still on its throw: the throw is over, so the area it
    // was aimed at must neither count it later nor hear its next drop.
    if (m_isDropping) {
        CancelInvoke("FinishDrop");
        m_isDropping = false;
        if (product::DropArea* aimed = DropArea()) OnFinishDrop.RemoveAll(aimed);
    }

    // The block above still needed m_dropArea to find the aimed area, so it is cleared only now.
    // The grabber is set before the flight starts because GrabFlight looks it up again after its
    // waits.
    m_grabber = grabber;
    m_lastDropArea = m_dropArea;
    m_dropArea = nullptr;

    platform::Transform* stackPoint = grabber->StackPoint();
    // Held as a reference that can run empty, since the flight outlasts this call and the stack
    // point may be gone by the time it is used.
    platform::Ref<platform::SceneObject> point = stackPoint ? &stackPoint->Object() : nullptr;
    GrabSequence = StartSequence(GrabFlight(point, grabber->ProductsCarryingCount(), index));

    Object().SetName("item_" + std::to_string(grabber->ProductsCarryingCount()));

    character::Character* carrier = grabber->Character();
    platform::Collider* carrierCollider = carrier ? carrier->Collider() : nullptr;
    if (carrier) {
        const platform::ProjectSettings& settings = Object().GetWorld().Settings();
        // A carrier on "PlayerBlue" puts the product on "ProductBlue". If the project has no such
        // layer the index is negative and the product keeps its present layer.
        const std::string carried = CarriedLayerName(settings.LayerName(carrier->Object().Layer()));
        const int layer = settings.LayerIndex(carried);
        if (layer >= 0)
            Object().SetLayer(layer);
        else
            platform::Log::Error("[GrabbableProduct] no layer named \"" + carried + "\" for carried products");
    }

    platform::Collider* collider = Collider();
    if (collider) collider->SetSharedMaterial(carrierCollider ? carrierCollider->SharedMaterial() : nullptr);

    // GrabFlight writes the position itself, so no body may move the product meanwhile.
    if (platform::Rigidbody* body = Rigidbody()) Object().GetWorld().Destroy(*body);
    m_rigidbody.Reset();

    // The product would otherwise push against its own carrier. Drop switches the pair back on,
    // for which it needs the same grabber.
    if (collider && carrierCollider) platform::Physics::IgnoreCollision(*collider, *carrierCollider, true);
    // FinishDrop leaves the collider as a trigger; a carried product is solid again.
    if (collider) collider->SetIsTrigger(false);

    if (platform::Animator* animator = m_IncomeAnimator.Get()) animator->SetTrigger("Hide");

    if (m_ChangeColorOnGrab && m_MeshRenderer && carrier && carrier->CharacterTeam())
        StartColorFade(carrier->CharacterTeam()->ProductColor());

    // Raised last, when grabber, layer and collider are already changed. Drop areas and product
    // places use it to forget the product.
    OnGrabbed.Invoke(this);
}

// Flies to the stack, waits until the products below have arrived, snaps into place and, one frame
// later, gets its physics. The grabber or its holder can vanish during a wait, so both are looked
// up again each time and the sequence ends if they are gone.
platform::Sequence GrabbableProduct::GrabFlight(platform::Ref<platform::SceneObject> stackPoint, int itemsBelow,
                                                int index) {
    m_isGrabbing = true;
    co_await platform::NextFrame{};

    platform::Transform& self = GetTransform();
    const glm::vec3 start = self.Position();
    float elapsed = 0.0f;
    while (elapsed < c_GrabFlightLength) {
        co_await platform::NextFrame{};
        elapsed += platform::Time::deltaTime();
        // The last step can pass 1: 0.49 s plus a 0.02 s frame gives 1.02. The snap to the stack
        // point below then settles the final position.
        const float p = elapsed / c_GrabFlightLength;
        ProductGrabber* grabber = Grabber();
        platform::Transform* holder = grabber ? grabber->ItensHolder() : nullptr;
        if (!holder) co_return;
        // Read anew each frame, so the product follows a carrier that keeps walking.
        const glm::vec3 target = holder->Position();
        const float across = m_GrabAnimationCurve.Evaluate(p);
        const float up = m_GrabAnimationCurveY.Evaluate(p);
        glm::vec3 position;
        position.x = start.x + (target.x - start.x) * across;
        position.z = start.z + (target.z - start.z) * across;
        // The flight aims above the holder by 0.5 plus 0.5 for each product below: with two below
        // it heads for 1.5 above. Height has its own curve, so the path can arc while x and z run
        // evenly.
        position.y = start.y + (target.y + 0.5f + 0.5f * static_cast<float>(itemsBelow) - start.y) * up;
        self.SetPosition(position);
    }

    // Every product below finishes its own flight first, so the stack keeps its order.
    for (;;) {
        ProductGrabber* grabber = Grabber();
        platform::Transform* holder = grabber ? grabber->ItensHolder() : nullptr;
        if (!holder) co_return;
        // A product with index 2 waits here until the holder has two children.
        if (static_cast<int>(holder->Object().Children().size()) >= index) break;
        co_await platform::NextFrame{};
    }

    {
        ProductGrabber* grabber = Grabber();
        platform::Transform* holder = grabber ? grabber->ItensHolder() : nullptr;
        if (!holder) co_return;
        // Becoming a child of the holder is also what lets the next product above leave its
        // waiting loop.
        Object().SetParent(&holder->Object(), true);
        platform::SceneObject* point = stackPoint.Get();
        // If the stack point is gone, the holder itself serves as the place to sit.
        if (!point) point = &holder->Object();
        self.SetPosition(point->GetTransform().Position());
        self.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    co_await platform::NextFrame{};

    {
        ProductGrabber* grabber = Grabber();
        platform::Transform* holder = grabber ? grabber->ItensHolder() : nullptr;
        if (!holder) co_return;
        platform::SceneObject* point = stackPoint.Get();
        if (!point) point = &holder->Object();

        platform::Rigidbody& body = Object().AddComponent<platform::Rigidbody>();
        m_rigidbody = &body;
        // Placed once more, because the carrier may have moved during the frame just waited.
        self.SetPosition(point->GetTransform().Position());

        platform::ConfigurableJoint& joint = Object().AddComponent<platform::ConfigurableJoint>();
        // The locked Y axis keeps the product at its height in the stack, while the limited axes
        // leave room for sway. Only the Z angle gets a limit of its own here.
        joint.SetXMotion(platform::ConfigurableJointMotion::Limited);
        joint.SetYMotion(platform::ConfigurableJointMotion::Locked);
        joint.SetZMotion(platform::ConfigurableJointMotion::Limited);
        joint.SetAngularXMotion(platform::ConfigurableJointMotion::Limited);
        joint.SetAngularYMotion(platform::ConfigurableJointMotion::Limited);
        joint.SetAngularZMotion(platform::ConfigurableJointMotion::Limited);
        platform::SoftJointLimit sway;
        sway.limit = 5.0f;
        sway.bounciness = 0.0f;
        sway.contactDistance = 0.0f;
        joint.SetAngularZLimit(sway);
        joint.SetMassScale(2.0f);
        // The nearest body at or above the stack point: the carrier for the bottom product,
        // the product below for every other one.
        joint.SetConnectedBody(point->GetComponentInParent<platform::Rigidbody>());
        m_joint = &joint;
    }

    m_isGrabbing = false;
}

// Ends the carrying: the joint goes first, then the flight is stopped, then collision, layer and
// material return to their free state before a drop area is looked for.
void GrabbableProduct::Drop(product::DropArea* dropArea) {
    if (platform::ConfigurableJoint* joint = Joint()) Object().GetWorld().Destroy(*joint);
    m_joint.Reset();

    // A sequence stopped halfway never reaches its own last line, so the flag is cleared here.
    m_isGrabbing = false;
    StopSequence(GrabSequence);

    m_dropTime = platform::Time::time();

    Object().SetParent(nullptr, true);

    platform::Collider* collider = Collider();
    // Has to come before m_grabber is reset, as the carrier's collider is reached through it.
    if (ProductGrabber* grabber = Grabber()) {
        character::Character* carrier = grabber->Character();
        platform::Collider* carrierCollider = carrier ? carrier->Collider() : nullptr;
        if (collider && carrierCollider) platform::Physics::IgnoreCollision(*collider, *carrierCollider, false);
    }
    m_grabber.Reset();

    Object().SetLayer(m_originalLayer);
    if (collider) collider->SetSharedMaterial(nullptr);
    // A pile at rest may have been put to sleep; let go, it has to fall.
    if (platform::Rigidbody* body = Rigidbody()) body->WakeUp();

    if (dropArea) {
        DropOnDropArea(dropArea);
        return;
    }

    // What lies where the product was let go: a drop area there takes it, anything else
    // leaves it on the floor. Its own collider is always there and says nothing.
    const glm::vec3 here = GetTransform().Position();
    // The first other collider is remembered, but the search goes on, since a drop area wins over
    // it. With floor, crate and area in that order the area is taken; with floor and crate alone
    // the floor is, and CheckDropArea then fades the product to gray.
    platform::Transform* found = nullptr;
    for (platform::Collider* other : platform::Physics::OverlapSphere(here, c_ReleaseProbeRadius)) {
        if (other == collider || other->IsDestroyed()) continue;
        if (other->Object().CompareTag(m_DropAreaTag) && other->Object().GetComponent<product::DropArea>()) {
            found = &other->GetTransform();
            break;
        }
        if (!found) found = &other->GetTransform();
    }
    if (found)
        CheckDropArea(found);
    else
        FadeToGray();
}

void GrabbableProduct::CheckDropArea(platform::Transform* possibleDropArea) {
    // Reached from trigger contacts as well as from Drop, so a product that is carried or already
    // has an area is left alone and not thrown twice.
    if (IsGrabbed() || IsInDropArea()) return;
    if (possibleDropArea && possibleDropArea->Object().CompareTag(m_DropAreaTag)) {
        if (product::DropArea* area = possibleDropArea->Object().GetComponent<product::DropArea>()) {
            DropOnDropArea(area);
            return;
        }
        platform::Log::Error("[GrabbableProduct] \"" + possibleDropArea->Object().Name() +
                             "\" carries the drop-area tag but no DropArea");
    }
    FadeToGray();
}

void GrabbableProduct::DropOnDropArea(product::DropArea* dropArea) {
    if (!dropArea) return;
    Prepare();
    m_lastDropArea = m_dropArea;
    m_dropArea = dropArea;

    // The area must be listening before FinishDrop is scheduled, or the end of this throw would go
    // uncounted.
    dropArea->AddProduct(this);

    // Only the direction on the floor counts, so each throw is equally strong whatever the
    // distance. An area at an offset of (3, 2, 4) has a flat length of 5, which gives (3, 0, 4)
    // and, with the lift, (3, 1, 4).
    glm::vec3 impulse = dropArea->GetTransform().Position() - GetTransform().Position();
    impulse.y = 0.0f;
    const float length = glm::length(impulse);
    // Right above the center the length is 0; dividing by it would give NaN, so the product just
    // gets the upward push.
    impulse = length > 0.0f ? impulse / length * c_DropHorizontalImpulse : glm::vec3(0.0f);
    impulse.y = c_DropVerticalImpulse;

    platform::Rigidbody* body = Rigidbody();
    // A product let go during its flight has no body yet, because Grab removed the old one and
    // GrabFlight had not added the next.
    if (!body) {
        body = &Object().AddComponent<platform::Rigidbody>();
        m_rigidbody = body;
    }
    body->AddForce(impulse, platform::ForceMode::Impulse);

    m_isDropping = true;
    Invoke("FinishDrop", c_FinishDropDelay);
}

void GrabbableProduct::FinishDrop() {
    if (platform::Rigidbody* body = Rigidbody()) body->SetConstraints(platform::RigidbodyConstraints::FreezeAll);
    m_isDropping = false;
    if (platform::Collider* collider = Collider()) collider->SetIsTrigger(true);
    // Backdated by the full delay, so the wait after a drop no longer holds up a later grab.
    m_dropTime = platform::Time::time() - c_DelayToBePickedUpAgain;
    if (platform::Animator* animator = m_IncomeAnimator.Get()) animator->SetTrigger("Show");
    if (platform::ParticleEffect* particle = m_DropParticle.Get()) {
        // Detached first, so that the effect is not switched off with the product below.
        particle->Detach();
        particle->Play(true);
    }
    // The area counts the product while it is still active; deactivating comes after the listeners
    // are done.
    OnFinishDrop.Invoke(this);
    Object().SetActive(false);
}

void GrabbableProduct::SetPosition(const glm::vec3& position) { GetTransform().SetPosition(position); }

void GrabbableProduct::FadeToGray() { StartColorFade(c_ReleasedColor); }

void GrabbableProduct::StartColorFade(const platform::Color& target) {
    // Two fades running at once would both write the color each frame. The new one starts from the
    // color reached so far, so there is no jump.
    StopSequence(ChangeColorSequence);
    ChangeColorSequence = StartSequence(ChangeColor(target));
}

platform::Sequence GrabbableProduct::ChangeColor(platform::Color target) {
    if (!m_MeshRenderer) co_return;
    const platform::Color start = m_MeshRenderer->GetMaterial().GetColor(platform::Material::c_BaseColor);
    float elapsed = 0.0f;
    while (elapsed < c_ColorFadeLength) {
        elapsed += platform::Time::deltaTime();
        // A frame of 0.1 s gives a step of 0.2: from 1.0 toward 0.5 a channel goes to 0.9. The cap
        // at 1 keeps a long frame from running past the target.
        const float t = std::min(elapsed / c_ColorFadeLength, 1.0f);
        // Fetched again each round, as the renderer can be gone after the wait.
        platform::MeshRenderer* renderer = m_MeshRenderer.Get();
        if (!renderer) co_return;
        renderer->GetMaterial().SetColor(platform::Material::c_BaseColor, start + (target - start) * t);
        co_await platform::NextFrame{};
    }
    if (platform::MeshRenderer* renderer = m_MeshRenderer.Get())
        renderer->GetMaterial().SetColor(platform::Material::c_BaseColor, target);
    // Clears the handle, so a later StartColorFade does not try to stop a fade that has already
    // ended.
    ChangeColorSequence = {};
}

}  // namespace com::zarvo::cartbrawl::product
