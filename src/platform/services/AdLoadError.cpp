/*
 * Renders a load error as one line of brace-wrapped text; doubled braces print singly.
 */
#include "platform/services/AdLoadError.h"

#include <fmt/format.h>

namespace platform {

std::string LoadAdError::ToString() const {
    return fmt::format("{{ \"Code\": {}, \"Message\": \"{}\", \"Domain\": \"{}\" }}", code, message, domain);
}

}  // namespace platform
