/*
 * Creates products on a timed schedule run by a coroutine, or singly through SpawnProduct. The
 * running count links the two: SpawnProduct raises it, and the coroutine uses it to pick the next
 * wait and to decide when to stop. Products made by a direct call therefore also move the schedule
 * on. Pausing is a flag that the coroutine polls just before each creation.
 */
#include "cartbrawl/product/ProductSpawner.h"

#include "cartbrawl/utils/ListExtension.h"

#include <algorithm>
#include <string>

#include "cartbrawl/product/GrabbableProduct.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::product {

void ProductSpawner::Register(platform::TypeRegistry& registry) {
    registry.Component<ProductSpawner>("ProductSpawner")
        .Field("m_InitialSpawnDelay", &ProductSpawner::m_InitialSpawnDelay)
        .Field("m_SpawnIntervals", &ProductSpawner::m_SpawnIntervals)
        .Field("m_StopAfterLastInterval", &ProductSpawner::m_StopAfterLastInterval)
        .Field("m_ProductsToSpawn", &ProductSpawner::m_ProductsToSpawn)
        .Field("m_AreasToSpawn", &ProductSpawner::m_AreasToSpawn)
        .Field("m_IsPaused", &ProductSpawner::m_IsPaused)
        .Method("StartSpawn", &ProductSpawner::StartSpawn)
        .Method("StopSpawn", &ProductSpawner::StopSpawn)
        .Method("PauseSpawn", &ProductSpawner::PauseSpawn)
        .Method("ResumeSpawn", &ProductSpawner::ResumeSpawn)
        .Method("SpawnProduct", &ProductSpawner::SpawnProduct)
        .Property("SpawnCount", &ProductSpawner::SpawnCount);
}

// The count already includes the product just made, hence the minus 1: after product 2 the entry
// at index 1 applies. Past the end the last entry repeats, and a count still at 0 after a failed
// creation uses the first entry.
float ProductSpawner::CurrenctSpawnInterval() const {
    if (m_SpawnIntervals.empty()) return 0.0f;
    const int last = static_cast<int>(m_SpawnIntervals.size()) - 1;
    const int index = std::clamp(m_spawnCount - 1, 0, last);
    return m_SpawnIntervals[static_cast<std::size_t>(index)];
}

// The count is not reset here, so a start after a stop takes the initial delay again but continues
// the schedule from the products already made.
void ProductSpawner::StartSpawn() { m_spawnSequence = StartSequence(Spawn()); }

void ProductSpawner::StopSpawn() {
    if (m_spawnSequence) StopSequence(m_spawnSequence);
}

void ProductSpawner::PauseSpawn() { m_IsPaused = true; }

void ProductSpawner::ResumeSpawn() { m_IsPaused = false; }

// The sequence runs until it is stopped unless the schedule is empty or m_StopAfterLastInterval is
// set.
platform::Sequence ProductSpawner::Spawn() {
    co_await platform::WaitSeconds{static_cast<float>(m_InitialSpawnDelay)};
    for (;;) {
        // Only the moment of creation waits for a resume; the schedule's waits keep running.
        while (m_IsPaused) co_await platform::NextFrame{};
        // The result is not checked: a failed creation is logged inside, and the loop goes on to
        // its next wait.
        SpawnProduct();
        // Without a schedule there is no wait to take after the first product.
        if (m_SpawnIntervals.empty()) co_return;
        // With three intervals the sequence ends right after the third product, so the third
        // interval is not waited for. Without the flag that interval repeats between all later
        // products.
        if (m_StopAfterLastInterval && m_spawnCount > static_cast<int>(m_SpawnIntervals.size()) - 1) co_return;
        co_await platform::WaitSeconds{CurrenctSpawnInterval()};
    }
}

// Returns null and logs an error for an empty list, an empty entry or a copy without
// GrabbableProduct. Pausing has no effect on a direct call.
GrabbableProduct* ProductSpawner::SpawnProduct() {
    if (m_ProductsToSpawn.empty() || m_AreasToSpawn.empty()) {
        platform::Log::Error("[ProductSpawner] \"" + Object().Name() + "\" has no product or no area to spawn in");
        return nullptr;
    }
    platform::Template* product = ListExtension::RandomElement(m_ProductsToSpawn);
    platform::BoxCollider* area = ListExtension::RandomElement(m_AreasToSpawn).Get();
    if (!product || !area) {
        platform::Log::Error("[ProductSpawner] \"" + Object().Name() + "\" has an empty product or area entry");
        return nullptr;
    }

    // Each axis is drawn on its own between the corners of the bounds, so the position can lie
    // anywhere inside that box.
    const platform::Bounds bounds = area->Bounds();
    const glm::vec3 min = bounds.Min();
    const glm::vec3 max = bounds.Max();
    glm::vec3 position;
    position.x = platform::Random::Range(min.x, max.x);
    position.y = platform::Random::Range(min.y, max.y);
    position.z = platform::Random::Range(min.z, max.z);
    glm::vec3 angles;
    angles.x = platform::Random::Range(0.0f, 360.0f);
    angles.y = platform::Random::Range(0.0f, 360.0f);
    angles.z = platform::Random::Range(0.0f, 360.0f);

    platform::SceneObject& copy =
        product->Instantiate(Object().GetWorld(), position, platform::EulerDegrees(angles), nullptr);
    // The name uses the count before it is raised, so the first copy ends in "Extra (1)".
    copy.SetName(copy.Name() + " - Extra (" + std::to_string(m_spawnCount + 1) + ")");
    // Raised before the component check, so a copy without GrabbableProduct still counts toward
    // the schedule, though listeners are not told of it.
    ++m_spawnCount;

    GrabbableProduct* spawned = copy.GetComponent<GrabbableProduct>();
    if (!spawned) {
        platform::Log::Error("[ProductSpawner] template copy \"" + copy.Name() + "\" has no GrabbableProduct");
        return nullptr;
    }
    OnProductSpawned.Invoke(spawned);
    return spawned;
}

}  // namespace com::zarvo::cartbrawl::product
