// Project settings.
#include "FuzzTarget.h"
#include "platform/core/DataError.h"
#include "platform/data/ProjectSettingsLoader.h"

// Only DataError counts as a refusal; an exception of another type escapes and the fuzzer reports
// it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        platform::ProjectSettingsLoader::Parse(fuzz::AsText(data, size));
    } catch (const platform::DataError&) {
    }
    return 0;
}
