#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/GrabbableProductData.h"
#include "cartbrawl/product/MoneyPile.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/ProductGrabberParameters.h"
#include "cartbrawl/product/TeamScore.h"
#include "support/SceneTestContext.h"

namespace producttest {

namespace character = com::zarvo::cartbrawl::character;
namespace product = com::zarvo::cartbrawl::product;

/// The smallest runner: a team, a drop area, a grabber, and no opinion on how it moves.
class TestRunner : public character::Character {
public:
    platform::Transform* RotationModel() const override { return &Object().GetTransform(); }
    void EndGame() override {}
    void PauseGame() override {}
    void ResumeGame() override {}
};

/// Layers as the game's project has them: runners on "Player", carried products on "Product".
platform::ProjectSettings Settings();

inline constexpr float kDt = 1.0f / 32.0f;  // exact in binary, so times like t + 0.5 compare exactly
inline constexpr const char* kDropAreaTag = "DropArea";

struct Runner {
    TestRunner* character = nullptr;
    product::ProductGrabber* grabber = nullptr;
    platform::SceneObject* holder = nullptr;
};

/// A small arena built in code; assets live as long as the fixture.
class Arena {
public:
    explicit Arena(test::SceneTestContext& ctx) : m_ctx(ctx) {}

    platform::World& World() { return m_ctx.World(); }

    product::GrabbableProductData& Kind(float weight, int value, bool special = false);
    product::ProductGrabberParameters& Limits(int maxItens, float maxWeight);
    character::CharacterTeam& Team(character::CharacterTeam::TeamType type);

    platform::SceneObject& Floor();
    product::GrabbableProduct& Product(product::GrabbableProductData& kind, const glm::vec3& position);
    /// A drop area with its team score and `piles` money piles of `itemsPerPile` items each.
    product::DropArea& Area(character::CharacterTeam& team, const glm::vec3& position, int piles = 0,
                            int itemsPerPile = 10, std::vector<float> multipliers = {});
    /// A kinematic runner whose grabber volume reaches a little in front and to the sides.
    Runner MakeRunner(const glm::vec3& position, product::DropArea* ownArea, product::ProductGrabberParameters* limits,
                      bool withHaptic = false);

private:
    test::SceneTestContext& m_ctx;
    std::vector<std::unique_ptr<platform::DataAsset>> m_assets;
};

/// Active money items of a pile.
int ShownItems(const product::MoneyPile& pile);

}  // namespace producttest
