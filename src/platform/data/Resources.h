#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/data/DataAsset.h"

namespace platform {

class Template;

/// Named resources: `resources/<name>.json` of the loaded content, each a data asset or a
/// template, loaded on first use and kept for the process. A missing or broken resource
/// is logged as an error and reads as null.
class Resources {
public:
    template <class T>
    static T* Load(std::string_view name) {
        if constexpr (std::is_same_v<T, Template>) {
            return LoadTemplate(name);
        } else {
            static_assert(std::is_base_of_v<DataAsset, T>, "a resource is a data asset or a template");
            DataAsset* asset = LoadAsset(name);
            if (!asset) return nullptr;
            T* typed = dynamic_cast<T*>(asset);
            if (!typed) WrongType(name);
            return typed;
        }
    }
    static DataAsset* LoadAsset(std::string_view name);
    static Template* LoadTemplate(std::string_view name);

private:
    static void WrongType(std::string_view name);
};

}  // namespace platform
