#pragma once
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
class BoxCollider;
class Template;
}  // namespace platform

namespace com::zarvo::cartbrawl::product {

class GrabbableProduct;

/// Keeps the arena supplied: after an initial delay it copies a random product template to
/// a random point of one of its boxes, then waits the next interval of its schedule.
class ProductSpawner : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// Told each new product, after it was created and named.
    platform::Event<GrabbableProduct*> OnProductSpawned;

    // Authored.
    int m_InitialSpawnDelay = 0;
    std::vector<float> m_SpawnIntervals;
    bool m_StopAfterLastInterval = false;
    std::vector<platform::Template*> m_ProductsToSpawn;
    std::vector<platform::Ref<platform::BoxCollider>> m_AreasToSpawn;

    int SpawnCount() const { return m_spawnCount; }
    platform::SequenceHandle SpawnSequence() const { return m_spawnSequence; }

    bool m_IsPaused = false;

    /// The wait that follows the product just created.
    float CurrenctSpawnInterval() const;

    void StartSpawn();
    void StopSpawn();
    void PauseSpawn();
    void ResumeSpawn();
    /// Creates one product; returns it (null when the spawner has nothing to create).
    GrabbableProduct* SpawnProduct();

private:
    platform::Sequence Spawn();

    int m_spawnCount = 0;
    platform::SequenceHandle m_spawnSequence;
};

}  // namespace com::zarvo::cartbrawl::product
