#include "platform/services/JsonLines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/core/Log.h"

namespace platform {
namespace {
/// Files whose lines are being lost; each is reported once until a line gets through again.
std::vector<std::string>& Failing() {
    static std::vector<std::string> files;
    return files;
}

void Report(const std::string& file, const char* what) {
    auto& failing = Failing();
    if (std::find(failing.begin(), failing.end(), file) != failing.end()) return;
    failing.push_back(file);
    Log::Error("lines for \"" + file + "\" are being lost: " + what + " failed (" + std::strerror(errno) + ")");
}
}  // namespace

void AppendJsonLine(const std::string& file, const std::string& line) {
    if (file.empty()) return;
    errno = 0;
    std::ofstream out(file, std::ios::app);
    if (!out) {
        Report(file, "opening");
        return;
    }
    out << line << '\n';
    out.flush();
    if (!out) {
        Report(file, "writing");  // a full disk shows here
        return;
    }
    std::erase(Failing(), file);
}

}  // namespace platform
