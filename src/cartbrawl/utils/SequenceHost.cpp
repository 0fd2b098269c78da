/*
 * Instance returns one shared host, building it on demand on its own keep-alive object and
 * remembering it in a static reference.
 */
#include "cartbrawl/utils/SequenceHost.h"

#include "platform/data/TypeRegistry.h"
#include "platform/scene/World.h"

namespace com::zarvo::cartbrawl::utils {

void SequenceHost::Register(platform::TypeRegistry& registry) { registry.Component<SequenceHost>("SequenceHost"); }

SequenceHost& SequenceHost::Instance() {
    // A host already marked destroyed is passed over even if the reference still resolves, so
    // callers get one that can run sequences.
    if (SequenceHost* host = s_Instance.Get(); host && !host->IsDestroyed()) return *host;
    platform::SceneObject& object = platform::World::Current().CreateObject("SequenceHost");
    object.SetKeepAlive(true);
    SequenceHost& host = object.AddComponent<SequenceHost>();
    s_Instance = &host;
    return host;
}

}  // namespace com::zarvo::cartbrawl::utils
