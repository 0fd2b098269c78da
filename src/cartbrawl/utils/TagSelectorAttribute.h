#pragma once
#include "platform/data/FieldAttribute.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::standards {

/// Marks an authored text field that holds a scene-object tag. The authoring tools offer the
/// project's tags for it; loading refuses a value that is not one of them, so a misspelt tag
/// shows up in the content check instead of silently matching nothing in play.
class TagSelectorAttribute : public platform::FieldAttribute {
public:
    void Check(const platform::Json& value, platform::LoadContext& ctx) const override;
};

}  // namespace com::zarvo::standards
