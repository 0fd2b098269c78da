#pragma once
namespace platform {
class TypeRegistry;
/// Registers the outside services' types (the local ad network's settings and card).
void RegisterServicesTypes(TypeRegistry& registry);
}  // namespace platform
