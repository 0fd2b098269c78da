/*
 * Builds the scene that the character tests share and keeps alive what it points to. An Arena owns
 * the world, one animator controller, the default grabber limits, the teams and the product kinds;
 * a Runner only holds pointers into that world. A test gets a team, passes it to MakeRunner, and
 * gives the runner products through Kind and Load, stepping `ctx` whenever time has to pass.
 * Pushes start in the animation clip: its events reach the callback on the model, then the push
 * area, and finally the push behaviour.
 */
#pragma once
// Small arenas built in code for the character tests: a floor, characters of the player's
// kind with their grabber, push area, animator and crown, and loose products.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "cartbrawl/character/CharacterAnimationCallback.h"
#include "cartbrawl/character/CharacterAnimationPlayerBehaviour.h"
#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/character/CharacterPushArea.h"
#include "cartbrawl/character/CharacterPushPlayerBehaviour.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/characterio/CharacterIOMovement.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/GrabbableProductData.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/ProductGrabberParameters.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/SceneTestContext.h"

namespace chartest {

namespace ch = com::zarvo::cartbrawl::character;
namespace pr = com::zarvo::cartbrawl::product;
namespace io = com::zarvo::characterio;

constexpr float kDt = 0.02f;
constexpr int kPlayerLayer = 8;
constexpr int kProductLayer = 9;
constexpr int kFallingLayer = 10;
/// Seconds into the push clip at which the hit lands, and its length.
constexpr float kPushHit = 0.25f;
constexpr float kPushLength = 0.6f;

inline platform::ProjectSettings ArenaSettings() {
    platform::ProjectSettings s;
    s.fixedTimeStep = kDt;
    s.layers[kPlayerLayer] = "Player";
    s.layers[kProductLayer] = "Product";
    s.layers[kFallingLayer] = "Falling";
    // Turns off contact between the falling layer and all three named layers, itself included, in
    // both directions so that the table stays symmetric. Someone who has fallen no longer blocks
    // others, but still lies on the floor, which is given none of these layers.
    for (int other : {kPlayerLayer, kProductLayer, kFallingLayer}) {
        s.collides[kFallingLayer][other] = false;
        s.collides[other][kFallingLayer] = false;
    }
    return s;
}

/// The push clip with its two events; falls and carrying need no clips here.
inline std::unique_ptr<platform::AnimatorController> MakeController() {
    auto c = std::make_unique<platform::AnimatorController>();
    using T = platform::AnimatorParameterType;
    // Only the first entry is spelled as a pair; the others take their type from it.
    for (auto [name, type] : {std::pair{"Speed", T::Float}, {"SpeedMultiplier", T::Float}, {"Carrying", T::Bool},
                              {"Push", T::Trigger}, {"IsFalling", T::Bool}, {"FallFront", T::Bool}}) {
        platform::AnimatorParameter p;
        p.name = name;
        p.type = type;
        c->m_Parameters.push_back(p);
    }
    platform::AnimatorState idle;
    idle.name = "Idle";
    platform::AnimatorState push;
    push.name = "Push";
    push.length = kPushLength;
    push.loop = false;
    platform::AnimationEvent hit;
    // The hit lands at 0.25 s, while the clip is still playing, and the end is signalled at 0.6 s.
    // MakeRunner connects the callback's two events to the push area.
    hit.time = kPushHit;
    hit.function = "Push";
    platform::AnimationEvent end;
    end.time = kPushLength;
    end.function = "PushFinished";
    push.events = {hit, end};
    c->m_States = {idle, push};
    platform::AnimatorTransition toPush;
    toPush.from = "Idle";
    toPush.to = "Push";
    toPush.conditions.push_back({"Push", platform::AnimatorConditionMode::If, 0.0f, -1});
    platform::AnimatorTransition back;
    back.from = "Push";
    back.to = "Idle";
    back.hasExitTime = true;
    // Counted in clip lengths, so 1 means the full 0.6 s. Leaving earlier could cut off
    // PushFinished, which sits at the very end of the clip.
    back.exitTime = 1.0f;
    c->m_Transitions = {toPush, back};
    c->m_DefaultState = "Idle";
    // Resolve returns an empty text when the controller is sound. Otherwise the text is reported
    // as a test failure, and the controller is still returned.
    const std::string problem = c->Resolve();
    if (!problem.empty()) ADD_FAILURE() << problem;
    return c;
}

// Points at the parts of one character and owns none of them, so it must not be used after its
// Arena is gone. Copying a Runner gives a second handle on the same character.
struct Runner {
    platform::SceneObject* object = nullptr;
    platform::SceneObject* model = nullptr;
    platform::SceneObject* crown = nullptr;
    platform::Rigidbody* body = nullptr;
    io::CharacterIOMovement* movement = nullptr;
    ch::CharacterPushPlayerBehaviour* push = nullptr;
    ch::CharacterPlayer* character = nullptr;
    ch::ai::CharacterAnimationPlayerBehaviour* animation = nullptr;
    platform::Animator* animator = nullptr;
    ch::CharacterPushArea* area = nullptr;
    pr::ProductGrabber* grabber = nullptr;

    // Gives the push component as its base type, which the listeners below need because they name
    // member functions of the base class.
    ch::CharacterPushBehaviour* Push() const { return push; }
};

class Arena {
public:
    explicit Arena(float dt = kDt) : ctx(dt, ArenaSettings()), controller(MakeController()) {
        platform::SceneObject& floor = ctx.World().CreateObject("Floor");
        // The box is 1 unit thick and centred at -0.5, so its top lies at y = 0. It reaches 30
        // units from the middle along x and z.
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<platform::BoxCollider>().m_Size = {60.0f, 1.0f, 60.0f};
        // These limits serve every runner made without parameters of its own, so changing them
        // affects all of those at once. A weight limit of 0 means no limit.
        limits.m_MaxItens = 0;
        limits.m_MaxWeight = 0.0f;
    }

    // Makes a new team on each call, even for a type already asked for. To put two characters on
    // one team, keep the returned reference and pass it twice.
    ch::CharacterTeam& Team(ch::CharacterTeam::TeamType type) {
        teams.push_back(std::make_unique<ch::CharacterTeam>());
        teams.back()->m_Type = type;
        return *teams.back();
    }

    /// A character of the player's kind at `position`, facing world +z, with its push chain
    /// wired as the template wires it.
    Runner MakeRunner(const std::string& name, ch::CharacterTeam& team, const glm::vec3& position,
                      pr::ProductGrabberParameters* parameters = nullptr) {
        platform::World& world = ctx.World();
        Runner r;
        world.BeginBatch();
        r.object = &world.CreateObject(name);
        r.object->SetLayer(kPlayerLayer);
        r.object->GetTransform().SetPosition(position);
        r.body = &r.object->AddComponent<platform::Rigidbody>();
        // With rotation frozen, pushes and contacts cannot tip the capsule over.
        r.body->m_Constraints = platform::RigidbodyConstraints::FreezeRotation;
        auto& capsule = r.object->AddComponent<platform::CapsuleCollider>();
        // Half the height of 2, so the object's position is at the character's feet.
        capsule.m_Center = {0.0f, 1.0f, 0.0f};
        capsule.m_Radius = 0.4f;
        capsule.m_Height = 2.0f;

        r.model = &world.CreateObject("Model", r.object);
        r.animator = &r.model->AddComponent<platform::Animator>();
        r.animator->m_Controller = controller.get();
        auto& callback = r.model->AddComponent<ch::CharacterAnimationCallback>();

        platform::SceneObject& grabberObject = world.CreateObject("Grabber", r.object);
        auto& volume = grabberObject.AddComponent<platform::BoxCollider>();
        volume.m_IsTrigger = true;
        volume.m_Center = {0.0f, 1.0f, 0.0f};
        // Reaches 0.6 units to each side against the capsule's 0.4, so products are touched a
        // little before the body bumps into them.
        volume.m_Size = {1.2f, 2.0f, 1.2f};
        platform::SceneObject& holder = world.CreateObject("Holder", &grabberObject);
        holder.GetTransform().SetLocalPosition({0.0f, 2.2f, 0.0f});
        r.grabber = &grabberObject.AddComponent<pr::ProductGrabber>();
        r.grabber->m_Parameters = parameters ? parameters : &limits;
        r.grabber->m_ItensHolder = &holder;

        platform::SceneObject& areaObject = world.CreateObject("PushArea", r.model);
        // A child of the model and not of the root, so it turns with the way the character faces.
        // It covers 0.5 to 1.5 units in front.
        areaObject.GetTransform().SetLocalPosition({0.0f, 1.0f, 1.0f});
        auto& box = areaObject.AddComponent<platform::BoxCollider>();
        box.m_IsTrigger = true;
        box.m_Size = {1.0f, 1.0f, 1.0f};
        r.area = &areaObject.AddComponent<ch::CharacterPushArea>();

        r.crown = &world.CreateObject("Crown", r.object);

        r.movement = &r.object->AddComponent<io::CharacterIOMovement>();
        r.movement->m_Model = r.model;
        r.push = &r.object->AddComponent<ch::CharacterPushPlayerBehaviour>();
        r.push->m_ProductGrabber = r.grabber;
        r.push->m_NoCollisionLayer = 1 << kFallingLayer;
        // The grabber and the push area were created before the push behaviour existed, so their
        // references to it can only be filled in now.
        r.grabber->m_PushBehaviour = r.Push();
        r.area->m_PushBehaviour = r.Push();
        r.character = &r.object->AddComponent<ch::CharacterPlayer>();
        r.character->m_CharacterTeam = &team;
        r.character->m_ProductGrabber = r.grabber;
        r.character->m_PushBehaviour = r.Push();
        r.character->m_Crown = r.crown;
        r.character->m_Model = r.model;
        r.animation = &r.object->AddComponent<ch::ai::CharacterAnimationPlayerBehaviour>();
        r.animation->m_Animator = r.animator;
        r.animation->m_ProductGrabber = r.grabber;
        r.animation->m_PushBehaviour = r.Push();

        callback.OnPush.AddListener(r.area, &ch::CharacterPushArea::OnPushCallback);
        callback.OnPushFinished.AddListener(r.area, &ch::CharacterPushArea::OnPushFinished);
        // The clip has no event for the start of a push, so OnPushStart comes from the area
        // itself, while the hit and the finish are passed on from the clip.
        r.area->OnPushStart.AddListener(r.Push(), &ch::CharacterPushBehaviour::StartPushCharacter);
        r.area->OnPush.AddListener(r.Push(), &ch::CharacterPushBehaviour::PushCharacter);
        r.area->OnPushFinish.AddListener(r.Push(), &ch::CharacterPushBehaviour::FinishPushCharacter);
        world.EndBatch();
        return r;
    }

    pr::GrabbableProductData& Kind(float weight, int value = 1) {
        kinds.push_back(std::make_unique<pr::GrabbableProductData>());
        kinds.back()->m_Weight = weight;
        kinds.back()->m_Value = value;
        return *kinds.back();
    }

    pr::GrabbableProduct& MakeProduct(pr::GrabbableProductData& kind, const glm::vec3& position) {
        platform::World& world = ctx.World();
        world.BeginBatch();
        platform::SceneObject& o = world.CreateObject("Product");
        o.GetTransform().SetPosition(position);
        o.AddComponent<platform::Rigidbody>();
        o.AddComponent<platform::BoxCollider>().m_Size = {0.5f, 0.5f, 0.5f};
        platform::SceneObject& top = world.CreateObject("StackPoint", &o);
        // The box is 0.5 high and centred on the object, so this point is where the centre of an
        // equal box resting on top would be.
        top.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        auto& product = o.AddComponent<pr::GrabbableProduct>();
        product.m_Data = &kind;
        product.m_StackPoint = &top;
        world.EndBatch();
        return product;
    }

    /// `count` products of `kind` put on `runner`'s back at once (forced takes).
    std::vector<pr::GrabbableProduct*> Load(Runner& runner, pr::GrabbableProductData& kind, int count) {
        std::vector<pr::GrabbableProduct*> products;
        // The products appear 3, 4, 5 and more units to the side, outside the runner's grab volume
        // and clear of one another, so that the forced call below is what picks them up.
        for (int i = 0; i < count; ++i)
            products.push_back(&MakeProduct(kind, runner.object->GetTransform().Position() + glm::vec3(3.0f + i, 0.3f, 0.0f)));
        // Lets the new products prepare before they are taken. No step follows the take, so
        // callers can read its effects at once.
        ctx.Step(1);
        runner.grabber->AddProducts(products);
        return products;
    }

    test::SceneTestContext ctx;
    // The animators of all runners share this one controller through plain pointers.
    std::unique_ptr<platform::AnimatorController> controller;
    pr::ProductGrabberParameters limits;
    // Held through pointers so that references handed out earlier stay valid when the vector
    // grows; the product kinds are kept the same way.
    std::vector<std::unique_ptr<ch::CharacterTeam>> teams;
    std::vector<std::unique_ptr<pr::GrabbableProductData>> kinds;
};

}  // namespace chartest
