#pragma once
#include <string>

namespace platform {

/// Appends one line to `file` (nothing when `file` is empty); a file that cannot be opened
/// is reported once per call as a warning, and the line is dropped.
void AppendJsonLine(const std::string& file, const std::string& line);

}  // namespace platform
