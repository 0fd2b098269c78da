// The command line: arguments are the input's lines; parsing never crashes and any error
// is one line.
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (char c : fuzz::AsText(data, size)) {
        if (c == '\n') args.emplace_back();
        else args.back() += c;
    }
    app::CommandLine options;
    const std::string error = options.Parse(args);
    bool argsHaveNewline = false;
    for (const auto& a : args) argsHaveNewline |= a.find('\n') != std::string::npos;
    if (!argsHaveNewline && error.find('\n') != std::string::npos) std::abort();
    return 0;
}
