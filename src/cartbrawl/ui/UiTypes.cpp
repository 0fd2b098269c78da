#include "cartbrawl/ui/UiTypes.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::ui {

void RegisterUiTypes(platform::TypeRegistry& registry) {
    (void)registry;
}

}  // namespace com::zarvo::cartbrawl::ui
