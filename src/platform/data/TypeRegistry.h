#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/data/TypeInfo.h"

namespace platform {

/// Every component and data asset type the data can name. Each folder registers its types
/// in one explicit function; registering the same name twice replaces nothing and is an error.
class TypeRegistry {
public:
    static TypeRegistry& Global();

    template <class T>
    class Builder;
    template <class T>
    Builder<T> Component(std::string name);
    template <class T>
    Builder<T> Asset(std::string name);
    /// A class whose state is static (`Wallet`, `PlayerData`): its properties only.
    template <class T>
    class StaticBuilder;
    template <class T>
    StaticBuilder<T> Static(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const { return Find(std::type_index(typeid(T))); }
    std::vector<const TypeInfo*> All() const;

    /// Marks a registration function as done; returns false when it already ran.
    bool Once(std::string_view key);

private:
    TypeInfo& Add(std::string name, std::type_index type, TypeKind kind);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> m_byName;
    std::map<std::type_index, TypeInfo*> m_byType;
    std::vector<std::string> m_done;
};

}  // namespace platform

#include "platform/data/TypeBuilder.h"
