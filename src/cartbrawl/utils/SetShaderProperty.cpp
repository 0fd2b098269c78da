/*
 * Start draws one random value and writes it to a float property of the renderer's own material;
 * the value is not drawn again afterwards, so each object keeps its look.
 */
#include "cartbrawl/utils/SetShaderProperty.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"

void SetShaderProperty::Register(platform::TypeRegistry& registry) {
    registry.Component<SetShaderProperty>("SetShaderProperty")
        .Field("propertyName", &SetShaderProperty::propertyName)
        .Field("minimumValue", &SetShaderProperty::minimumValue)
        .Field("maximumValue", &SetShaderProperty::maximumValue);
}

void SetShaderProperty::Start() {
    platform::Renderer* renderer = GetComponent<platform::Renderer>();
    // Without a renderer there is no material to write to, so the object's name is logged and the
    // component does nothing more.
    if (!renderer) {
        platform::Log::Error("[SetShaderProperty] \"" + Object().Name() + "\" has no renderer");
        return;
    }
    // GetMaterial hands the renderer a private copy on first use.
    renderer->GetMaterial().SetFloat(propertyName, platform::Random::Range(minimumValue, maximumValue));
}
