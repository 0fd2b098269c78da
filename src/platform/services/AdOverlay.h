#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {

class Image;
class TextLabel;
class TypeRegistry;

/// The card of a full-screen ad of the local network: "Advertisement", a progress bar that
/// fills over the ad's length, and a close button ("×") that comes when the ad may close.
class AdOverlay : public Behaviour {
public:
    static void Register(TypeRegistry& registry);

    /// Wired to the close button: closes the ad as the person at the screen would.
    void Close();
    void SetProgress(float progress, bool canClose);
    void SetKind(const char* kind);

    Ref<Image> m_Progress;
    Ref<SceneObject> m_CloseButton;
    Ref<TextLabel> m_Kind;
};

}  // namespace platform
