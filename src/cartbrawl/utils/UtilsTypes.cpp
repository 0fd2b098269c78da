#include "cartbrawl/utils/UtilsTypes.h"

#include "cartbrawl/utils/ObjectEnableStateByLevel.h"
#include "cartbrawl/utils/SequenceHost.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::utils {

void RegisterUtilsTypes(platform::TypeRegistry& registry) {
    registry.Component<SequenceHost>("SequenceHost");
    ObjectEnableStateByLevel::Register(registry);
}

}  // namespace com::zarvo::cartbrawl::utils
