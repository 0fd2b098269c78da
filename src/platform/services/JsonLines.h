#pragma once
#include <string>

namespace platform {

/// Appends one line to `file` (nothing when `file` is empty). A file that cannot be opened
/// or written (a full disk) drops the line and is reported as an error once, until a line
/// gets through again.
void AppendJsonLine(const std::string& file, const std::string& line);

}  // namespace platform
