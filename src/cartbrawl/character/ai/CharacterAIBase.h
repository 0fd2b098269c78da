#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class NavMeshAgent;
class TypeRegistry;
}  // namespace platform
namespace com::zarvo::cartbrawl::product {
class DropArea;
class GrabbableProduct;
class ProductGrabber;
}  // namespace com::zarvo::cartbrawl::product
namespace com::zarvo::cartbrawl::character {
class Character;
class CharacterPushBehaviour;
}  // namespace com::zarvo::cartbrawl::character

namespace com::zarvo::cartbrawl::character::ai {

/// The brain of an AI rival. It picks a product, steers the navigation agent to it or back
/// home, and reacts to what the grabber and the push behaviour report. It never grabs, drops
/// or pushes itself: those happen when the character touches things. Each personality
/// supplies `GetProduct` and the reaction to a dropped stack.
class CharacterAIBase : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// Seconds between two looks at whether the current target is still worth it.
    static constexpr float c_ValidateInterval = 0.5f;
    /// Seconds before a search that found nothing tries again.
    static constexpr float c_SearchRetryDelay = 0.5f;
    /// A grabbable product nearer than this tempts the AI to take one more.
    static constexpr float c_AnotherBoxDistance = 5.0f;

    /// Raised at the end of `PauseGame`.
    platform::Event<> OnPause;
    /// Raised at the end of `ResumeGame`.
    platform::Event<> OnResume;

    character::Character* Character() const { return m_character.Get(); }
    product::GrabbableProduct* ProductToGrab() const { return m_productToGrab.Get(); }
    platform::NavMeshAgent* NavMeshAgent() const { return m_agent.Get(); }
    product::DropArea* DropArea() const { return m_dropArea.Get(); }
    product::ProductGrabber* ProductGrabber() const { return m_ProductGrabber.Get(); }
    character::CharacterPushBehaviour* PushBehaviour() const { return m_PushBehaviour.Get(); }
    /// Whether a validation sequence runs now.
    bool IsValidating() const;

    /// Logs "<name> StartGame()" and lets the agent move; personalities then search.
    virtual void StartGame();
    /// Stops the agent (it keeps its destination) and switches this component off.
    virtual void EndGame();
    /// Stops the agent, switches this component off, raises `OnPause`. The validation and
    /// pending searches keep running; what they decide takes effect on resume.
    virtual void PauseGame();
    /// Lets the agent move again, switches this component on, raises `OnResume`.
    virtual void ResumeGame();

    /// Chooses a target and heads for it, or goes home when nothing more can be carried.
    void SearchProductToGrab();
    /// The personality's choice of target, or none.
    virtual product::GrabbableProduct* GetProduct() = 0;
    /// Stops the running validation and cancels every pending delayed search.
    void StopSearchProductToGrab();
    /// Sets the agent's destination; ignored while the agent is switched off.
    void MoveToPoint(const glm::vec3& point);
    /// Forgets the target and heads for the own drop area.
    void BackToDropZone();
    /// After each grab: one more product, or home.
    virtual void ProductGrabbed();
    /// After the whole stack was dropped; nothing here.
    virtual void ProductDropped();
    /// Knocked down: stop pursuing the target (pending delayed searches stay).
    void StopBehaviour(character::CharacterPushBehaviour* otherCharacter);
    /// Up again: look for something to do.
    void ResumeBehaviourAfterBePushed();
    /// Every 0.5 s: is the remembered target still worth walking to?
    platform::Sequence ValidateProductToGrab();

    /// Runs the set-up.
    void Start() override;

    // Authored values.
    float m_ChanceToGetAnotherBox = 0.0f;
    platform::Ref<product::ProductGrabber> m_ProductGrabber;
    platform::Ref<character::CharacterPushBehaviour> m_PushBehaviour;

protected:
    /// Finds the companions, copies the mover's speeds to the agent, subscribes to the push
    /// behaviour and the grabber, and switches the agent off until the match starts.
    /// Overrides call this first.
    virtual void SetUp();

    /// Products that can be grabbed and that the grabber has room for, in registry order.
    std::vector<product::GrabbableProduct*> Candidates() const;
    /// The nearest of `candidates` (the earlier one on equal distance), or none.
    product::GrabbableProduct* Nearest(const std::vector<product::GrabbableProduct*>& candidates) const;
    /// Straight-line distance from this character.
    float DistanceTo(const glm::vec3& point) const;

private:

    platform::Ref<character::Character> m_character;
    platform::Ref<product::GrabbableProduct> m_productToGrab;
    platform::Ref<platform::NavMeshAgent> m_agent;
    platform::Ref<product::DropArea> m_dropArea;
    platform::SequenceHandle m_validation;
    bool m_setUp = false;
};

}  // namespace com::zarvo::cartbrawl::character::ai
