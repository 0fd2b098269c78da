#include "cartbrawl/utils/UtilsTypes.h"

#include "cartbrawl/utils/SequenceHost.h"

namespace com::zarvo::cartbrawl::utils {

void RegisterUtilsTypes(platform::TypeRegistry& registry) { SequenceHost::Register(registry); }

}  // namespace com::zarvo::cartbrawl::utils
