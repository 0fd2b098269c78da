/*
 * Appends named calls to one static list, so all probes share a single call order and nothing here
 * empties it.
 */
#include "support/EventProbe.h"

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace test {

// Record("Hit") at frame count 12 appends "Hit@12".
void EventProbe::Record(std::string name) { Calls.push_back(name + "@" + std::to_string(platform::Time::frameCount())); }

void EventProbe::Register() {
    auto& registry = platform::TypeRegistry::Global();
    if (registry.Once("test.EventProbe")) registry.Component<EventProbe>("EventProbe").Method("Record", &EventProbe::Record);
}

}  // namespace test
