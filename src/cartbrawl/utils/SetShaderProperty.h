#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

/// Gives its renderer a material of its own with the float `propertyName` set to a random
/// value in [`minimumValue`, `maximumValue`], so copies of one object look a little different.
class SetShaderProperty : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    std::string propertyName;
    float minimumValue = 0.0f;
    float maximumValue = 0.0f;

    void Start() override;
};
