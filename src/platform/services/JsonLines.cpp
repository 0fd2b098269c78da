#include "platform/services/JsonLines.h"

#include <fstream>

#include "platform/core/Log.h"

namespace platform {

void AppendJsonLine(const std::string& file, const std::string& line) {
    if (file.empty()) return;
    std::ofstream out(file, std::ios::app);
    if (!out) {
        Log::Warning("cannot write " + file);
        return;
    }
    out << line << '\n';
}

}  // namespace platform
