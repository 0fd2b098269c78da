/*
 * Turns resource names into data asset or template pointers and reports failures in the log. Both
 * loaders go through Find, which answers a DataError with an empty Resource, so callers get null.
 */
#include "platform/data/Resources.h"

#include <fmt/format.h>

#include "platform/core/DataError.h"
#include "platform/data/ContentDir.h"
#include "platform/data/ContentLibrary.h"

namespace platform {
namespace {
ContentLibrary::Resource Find(std::string_view name) {
    // Only DataError is turned into a log line; other exceptions still reach the caller.
    try {
        return ContentLibrary::LoadResource(ContentDir(), name);
    } catch (const DataError& e) {
        Log::Error(fmt::format("Resources.Load(\"{}\"): {}", name, e.what()));
        return {};
    }
}
}  // namespace

DataAsset* Resources::LoadAsset(std::string_view name) {
    const ContentLibrary::Resource r = Find(name);
    // A failed lookup leaves both pointers null, so it is not logged a second time here.
    if (r.templ) Log::Error(fmt::format("Resources.Load(\"{}\"): the resource is a template, not a data asset", name));
    return r.asset;
}

Template* Resources::LoadTemplate(std::string_view name) {
    const ContentLibrary::Resource r = Find(name);
    if (r.asset) Log::Error(fmt::format("Resources.Load(\"{}\"): the resource is a data asset, not a template", name));
    return r.templ;
}

void Resources::WrongType(std::string_view name) {
    Log::Error(fmt::format("Resources.Load(\"{}\"): the asset is not of the requested type", name));
}

}  // namespace platform
