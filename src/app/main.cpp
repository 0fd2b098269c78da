/*
 * Turns the command line into options and hands them to app::Run, whose result becomes the exit
 * code; a parse error exits with 2, help with 0.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    app::CommandLine options;
    const std::string error = options.Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!error.empty()) {
        std::fprintf(stderr, "%s%s\n", app::CommandLine::kErrorPrefix, error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    return app::Run(options);
}
