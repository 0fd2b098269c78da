#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace test {

/// A component that scene fixtures wire authored events to; it records each call with the
/// frame it happened in ("name@frame").
class EventProbe : public platform::Behaviour {
public:
    static inline std::vector<std::string> Calls;
    void Record(std::string name);
    /// Registers the probe type once per process.
    static void Register();
};

}  // namespace test
