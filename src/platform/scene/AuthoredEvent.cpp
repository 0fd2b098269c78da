/*
 * Forwards to the object here, where SceneObject's full definition is included.
 */
#include "platform/scene/AuthoredEvent.h"

#include "platform/scene/SceneObject.h"

namespace platform {

void SetListenerObjectActive(SceneObject& object, bool active) { object.SetActive(active); }

}  // namespace platform
