/*
 * Builds the scene pieces the product tests share: data assets, floor, products, drop areas and
 * runners. Assets are owned by the arena and handed out as references, while scene objects are
 * created in the world and wired to those assets by pointer. Composite objects are put together
 * between BeginBatch and EndBatch, so their fields are filled in by the time the batch closes.
 * Sizes and positions here are the basis for numbers in the tests, so changing one can shift
 * expected heights and times.
 */
#include "ProductFixture.h"

#include "cartbrawl/product/ProductGrabberHaptic.h"
#include "cartbrawl/product/ProductPileAnimation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"

namespace producttest {

platform::ProjectSettings Settings() {
    platform::ProjectSettings settings;
    // The names matter to the code here, which looks layers up by name; the drop area tag is
    // registered below for the areas that carry it.
    settings.layers[8] = "Player";
    settings.layers[9] = "Product";
    settings.tags.push_back(kDropAreaTag);
    // Shorter than a frame of 0.03125 s and no divisor of it, so frames and physics steps do not
    // line up one to one.
    settings.fixedTimeStep = 0.02f;
    return settings;
}

product::GrabbableProductData& Arena::Kind(float weight, int value, bool special) {
    auto kind = std::make_unique<product::GrabbableProductData>();
    kind->m_Weight = weight;
    kind->m_Value = value;
    kind->m_IsSpecial = special;
    // Taken before the pointer is moved away. The asset itself stays where it is on the heap, so
    // the reference holds even when the vector grows.
    auto& ref = *kind;
    m_assets.push_back(std::move(kind));
    return ref;
}

product::ProductGrabberParameters& Arena::Limits(int maxItens, float maxWeight) {
    auto limits = std::make_unique<product::ProductGrabberParameters>();
    // Zero in either field stands for no limit of that sort.
    limits->m_MaxItens = maxItens;
    limits->m_MaxWeight = maxWeight;
    auto& ref = *limits;
    m_assets.push_back(std::move(limits));
    return ref;
}

character::CharacterTeam& Arena::Team(character::CharacterTeam::TeamType type) {
    // A second call with the same type creates a second, separate team asset.
    auto team = std::make_unique<character::CharacterTeam>();
    team->m_Type = type;
    team->m_Color = {0.0f, 0.45f, 0.7f, 1.0f};
    team->m_ProductColor = {0.9f, 0.6f, 0.0f, 1.0f};
    auto& ref = *team;
    m_assets.push_back(std::move(team));
    return ref;
}

platform::SceneObject& Arena::Floor() {
    platform::SceneObject& floor = World().CreateObject("Floor");
    // With a height of 1 this puts the top face at y 0, so a 0.5 product placed at y 0.25 just
    // touches it. The floor reaches 20 units from the origin along x and z.
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<platform::BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
    return floor;
}

product::GrabbableProduct& Arena::Product(product::GrabbableProductData& kind, const glm::vec3& position) {
    World().BeginBatch();
    platform::SceneObject& object = World().CreateObject("Product");
    object.GetTransform().SetPosition(position);
    object.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.5f));
    object.AddComponent<platform::Rigidbody>();
    platform::SceneObject& stackPoint = World().CreateObject("StackPoint", &object);
    // One box height above the centre, which sets stacked products 0.5 apart.
    stackPoint.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    platform::SceneObject& label = World().CreateObject("Income", &object);
    auto& product = object.AddComponent<product::GrabbableProduct>();
    product.m_Data = &kind;
    product.m_DropAreaTag = kDropAreaTag;
    product.m_StackPoint = &stackPoint;
    // Linear curves make the progress of a flight equal to its share of the time, which the flight
    // test relies on for its expected height.
    product.m_GrabAnimationCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    product.m_GrabAnimationCurveY = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    product.m_IncomeLabel = &label.AddComponent<platform::WorldText>();
    World().EndBatch();
    return product;
}

product::DropArea& Arena::Area(character::CharacterTeam& team, const glm::vec3& position, int piles,
                               int itemsPerPile, std::vector<float> multipliers) {
    World().BeginBatch();
    platform::SceneObject& object = World().CreateObject("DropArea");
    object.SetTag(kDropAreaTag);
    object.GetTransform().SetPosition(position);
    auto& volume = object.AddComponent<platform::BoxCollider>();
    volume.SetSize({3.0f, 2.0f, 3.0f});
    // Lifts the volume by half its height, so it stands on the area's position and reaches 2 up
    // and 1.5 to the sides.
    volume.SetCenter({0.0f, 1.0f, 0.0f});
    volume.SetIsTrigger(true);
    auto& area = object.AddComponent<product::DropArea>();
    auto& score = object.AddComponent<character::TeamScore>();
    score.m_CharacterTeam = &team;
    score.m_ProductValuePerLevel = std::move(multipliers);
    area.m_ValueLabel = &World().CreateObject("Value", &object).AddComponent<platform::WorldText>();
    area.m_AreaMark = &World().CreateObject("Mark", &object).AddComponent<platform::SpriteRenderer>();
    for (int p = 0; p < piles; ++p) {
        platform::SceneObject& pileObject = World().CreateObject("Pile", &object);
        auto& pile = pileObject.AddComponent<product::MoneyPile>();
        for (int i = 0; i < itemsPerPile; ++i) {
            platform::SceneObject& money = World().CreateObject("Money", &pileObject);
            // Items start hidden, so a new pile shows none.
            money.SetActive(false);
            pile.m_Moneys.emplace_back(&money);
        }
        area.m_MoneyPiles.emplace_back(&pile);
    }
    World().EndBatch();
    return area;
}

Runner Arena::MakeRunner(const glm::vec3& position, product::DropArea* ownArea,
                         product::ProductGrabberParameters* limits, bool withHaptic) {
    const int playerLayer = m_ctx.Engine().Settings().LayerIndex("Player");
    World().BeginBatch();
    platform::SceneObject& object = World().CreateObject("Runner");
    object.SetLayer(playerLayer);
    object.GetTransform().SetPosition(position);
    object.AddComponent<platform::CapsuleCollider>();
    auto& body = object.AddComponent<platform::Rigidbody>();
    // Kinematic and without gravity, the runner stays where a test puts it and is not dragged by
    // its load.
    body.m_IsKinematic = true;
    body.m_UseGravity = false;

    platform::SceneObject& holder = World().CreateObject("ItensHolder", &object);
    // A runner at y 1 therefore carries its stack from y 2 upwards.
    holder.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    holder.AddComponent<product::ProductPileAnimation>();

    platform::SceneObject& grabberObject = World().CreateObject("Grabber", &object);
    grabberObject.SetLayer(playerLayer);
    auto& volume = grabberObject.AddComponent<platform::BoxCollider>();
    // Reaches 0.8 from the runner's axis. At y 1 it spans the heights 0 to 2, which includes
    // products lying on the floor.
    volume.SetSize({1.6f, 2.0f, 1.6f});
    volume.SetIsTrigger(true);
    auto& grabber = grabberObject.AddComponent<product::ProductGrabber>();
    grabber.m_Parameters = limits;
    grabber.m_ItensHolder = &holder;
    if (withHaptic) grabberObject.AddComponent<product::ProductGrabberHaptic>();

    auto& character = object.AddComponent<TestRunner>();
    // May be null, which gives a runner without an area of its own.
    character.m_DropArea = ownArea;
    character.m_ProductGrabber = &grabber;
    World().EndBatch();
    return Runner{&character, &grabber, &holder};
}

int ShownItems(const product::MoneyPile& pile) {
    int shown = 0;
    for (const auto& money : pile.m_Moneys)
        if (money && money->ActiveSelf()) ++shown;
    return shown;
}

}  // namespace producttest
