#pragma once
#include <nlohmann/json_fwd.hpp>

namespace platform {

class LoadContext;
using Json = nlohmann::json;

/// A marker on an authored field that also checks what the author wrote there. It runs
/// after the field has loaded, on every load (scenes, templates, assets), so the content
/// check of the whole folder reports a wrong value with its file, object, component and field.
class FieldAttribute {
public:
    virtual ~FieldAttribute() = default;
    /// Fails the load through `ctx` when `value` does not fit the marker.
    virtual void Check(const Json& value, LoadContext& ctx) const = 0;
};

}  // namespace platform
