#pragma once
#include "platform/data/DataAsset.h"

namespace platform {

class TypeRegistry;

/// How two colliders' friction or bounciness mix at a contact. When the two sides ask
/// for different modes, the later one in this list wins.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

/// Surface of a collider, shared as a data asset (`content/assets/...`).
class PhysicMaterial : public DataAsset {
public:
    static void Register(TypeRegistry& registry);
    float m_DynamicFriction = 0.6f;
    float m_StaticFriction = 0.6f;
    float m_Bounciness = 0.0f;
    PhysicMaterialCombine m_FrictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine m_BounceCombine = PhysicMaterialCombine::Average;

    /// Mixes two values the way a contact between `a` and `b` does.
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
};

}  // namespace platform
