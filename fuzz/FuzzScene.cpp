// Scene files: parsing, checking, and building the objects into the running world.
#include "FuzzTarget.h"
#include "platform/core/DataError.h"
#include "platform/data/SceneData.h"
#include "platform/data/SceneInstance.h"
#include "platform/scene/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    try {
        auto scene = platform::SceneData::FromString(fuzz::AsText(data, size), "scenes/Fuzz.json", CARTBRAWL_SOURCE_CONTENT);
        platform::World& world = platform::World::Current();
        platform::SceneInstance made = scene->Create(world);
        world.UnloadScene();
        world.FlushDestroyed();
    } catch (const platform::DataError&) {
        // bad content is refused with a message: the expected outcome for most inputs
    }
    return 0;
}
