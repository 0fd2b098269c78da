// Template files: parsing and checking.
#include "FuzzTarget.h"
#include "platform/core/DataError.h"
#include "platform/data/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Costly for the first input only: the engine stays, so later templates are parsed against the
    // same registered types.
    fuzz::Setup();
    try {
        platform::Template::FromString(fuzz::AsText(data, size), "templates/Fuzz.json", CARTBRAWL_SOURCE_CONTENT);
    } catch (const platform::DataError&) {
    }
    return 0;
}
