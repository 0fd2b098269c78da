#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

using Json = nlohmann::json;

/// Commands that services add to outside inspection (the test driver) without the driver
/// knowing them: the simulated ad network answers "ads" once it is built in. A handler gets
/// the whole command object and fills the reply's values; it returns an empty string, or
/// one line saying what was wrong.
class InspectCommands {
public:
    using Handler = std::function<std::string(const Json& command, Json& reply)>;

    /// Replaces any handler of the same name; an empty handler removes it.
    static void Register(std::string name, Handler handler);
    /// The handler of `name`, or null.
    static const Handler* Find(std::string_view name);
};

}  // namespace platform
