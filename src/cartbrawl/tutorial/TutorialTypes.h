/*
 * Lets callers register the tutorial components without including their headers.
 */
#pragma once

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::tutorial {

void RegisterTutorialTypes(platform::TypeRegistry& registry);

}  // namespace com::zarvo::cartbrawl::tutorial
