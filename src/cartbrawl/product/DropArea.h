#pragma once
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
class Animator;
class SpriteRenderer;
class WorldText;
}  // namespace platform

namespace com::zarvo::cartbrawl::character {
class CharacterTeam;
class TeamScore;
}  // namespace com::zarvo::cartbrawl::character

namespace com::zarvo::cartbrawl::product {

class GrabbableProduct;
class MoneyPile;

/// A team's zone on the arena floor. Products thrown into it are counted once their drop
/// has finished; the list of counted products is what the team's score is made of.
class DropArea : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// Value units that one money item of a pile stands for.
    static constexpr int c_CashToMoneyConversion = 10;

    /// Raised after a product was added to or removed from `DroppedProducts`.
    platform::Event<> OnProductCountUpdated;
    /// Raised once a product has been counted here (after the piles and the label), with it.
    platform::Event<GrabbableProduct*> OnProductCounted;

    // Authored.
    platform::Ref<platform::SpriteRenderer> m_AreaMark;
    platform::Ref<platform::SpriteRenderer> m_ValueBackground;
    platform::Ref<platform::WorldText> m_Text;
    platform::Ref<platform::WorldText> m_ValueLabel;
    platform::Ref<platform::Animator> m_TagAnimator;
    std::vector<platform::Ref<MoneyPile>> m_MoneyPiles;

    /// The products counted here, in order of arrival (their objects are inactive).
    std::vector<GrabbableProduct*> DroppedProducts() const;
    /// Summed face value of the counted products, before any level multiplier.
    int ProductsValue() const;
    character::CharacterTeam* CharacterTeam() const { return m_characterTeam; }
    character::TeamScore* TeamScore() const { return m_teamScore.Get(); }

    /// Waits for the product's drop to finish; nothing is counted yet.
    void AddProduct(GrabbableProduct* product);
    /// Counts a product whose drop has finished.
    void ProductFinishedDrop(GrabbableProduct* product);
    /// Forgets a counted product that was taken away again.
    void RemoveProduct(GrabbableProduct* product);
    void Paint(const platform::Color& color);

    void Start() override;
    void OnDestroy() override;

private:
    std::vector<platform::Ref<GrabbableProduct>> m_droppedProducts;
    platform::Ref<character::TeamScore> m_teamScore;
    character::CharacterTeam* m_characterTeam = nullptr;
};

}  // namespace com::zarvo::cartbrawl::product
