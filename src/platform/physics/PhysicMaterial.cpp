/*
 * Loads surface materials and mixes the friction or bounciness of two touching surfaces. Loading
 * limits friction to zero or more and bounciness to 0 to 1, while Combine takes its inputs as they
 * are.
 */
#include "platform/physics/PhysicMaterial.h"

#include "platform/data/TypeRegistry.h"

#include <algorithm>

namespace platform {

namespace {
const std::vector<std::pair<std::string, PhysicMaterialCombine>>& CombineNames() {
    static const std::vector<std::pair<std::string, PhysicMaterialCombine>> names = {
        {"Average", PhysicMaterialCombine::Average},
        {"Minimum", PhysicMaterialCombine::Minimum},
        {"Multiply", PhysicMaterialCombine::Multiply},
        {"Maximum", PhysicMaterialCombine::Maximum},
    };
    return names;
}
}  // namespace

void PhysicMaterial::Register(TypeRegistry& registry) {
    registry.Asset<PhysicMaterial>("PhysicMaterial")
        .Field("m_DynamicFriction", &PhysicMaterial::m_DynamicFriction, FieldLimit::AtLeast(0.0))
        .Field("m_StaticFriction", &PhysicMaterial::m_StaticFriction, FieldLimit::AtLeast(0.0))
        .Field("m_Bounciness", &PhysicMaterial::m_Bounciness, FieldLimit::Range(0.0, 1.0))
        .Enum("m_FrictionCombine", &PhysicMaterial::m_FrictionCombine, CombineNames())
        .Enum("m_BounceCombine", &PhysicMaterial::m_BounceCombine, CombineNames());
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    // Relies on the order of the enumerators: the later mode wins, whichever side asks for it.
    // Average with 0.6 against Multiply with 0.5 is multiplied and gives 0.3. Reordering the enum
    // would change contacts.
    switch (std::max(modeA, modeB)) {
        case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    // Reached only by a value outside the enum, which is averaged.
    return (a + b) * 0.5f;
}

}  // namespace platform
