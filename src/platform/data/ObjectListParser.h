#pragma once
#include <filesystem>
#include <memory>

#include "platform/data/ObjectList.h"

namespace platform {

/// Reads a scene or template file into an `ObjectList`: ids, hierarchy, types, fields,
/// template placements and their overrides, all checked. Field values are decoded later,
/// by `ObjectListBuilder`. Throws `DataError`.
class ObjectListParser {
public:
    static std::shared_ptr<ObjectList> Parse(std::shared_ptr<const JsonDocument> document,
                                             std::filesystem::path contentDir, bool isTemplate);
};

}  // namespace platform
