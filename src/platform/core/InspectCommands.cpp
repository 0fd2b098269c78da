/*
 * Keeps a process-wide table from command name to handler, which registration edits and lookup
 * points into.
 */
#include "platform/core/InspectCommands.h"

#include <map>

namespace platform {
namespace {
// The transparent std::less<> lets Find search by string_view without building a string.
std::map<std::string, InspectCommands::Handler, std::less<>>& Handlers() {
    static std::map<std::string, InspectCommands::Handler, std::less<>> handlers;
    return handlers;
}
}  // namespace

void InspectCommands::Register(std::string name, Handler handler) {
    if (handler) Handlers()[std::move(name)] = std::move(handler);
    else Handlers().erase(name);
}

const InspectCommands::Handler* InspectCommands::Find(std::string_view name) {
    auto it = Handlers().find(name);
    return it == Handlers().end() ? nullptr : &it->second;
}

}  // namespace platform
