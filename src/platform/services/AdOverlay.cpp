/*
 * Links the ad card's widgets to the local ad network. Progress and kind come in through the
 * setters, and a press on the close button goes out through Close to the installed network. Each
 * reference is checked at use, so a missing widget or network just skips that step.
 */
#include "platform/services/AdOverlay.h"

#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace platform {

void AdOverlay::Register(TypeRegistry& registry) {
    registry.Component<AdOverlay>("AdOverlay")
        .Field("m_Progress", &AdOverlay::m_Progress)
        .Field("m_CloseButton", &AdOverlay::m_CloseButton)
        .Field("m_Kind", &AdOverlay::m_Kind)
        .Method("Close", &AdOverlay::Close);
}

void AdOverlay::Close() {
    if (SimulatedAdNetwork* network = SimulatedAdNetwork::Installed()) network->UserClose();
}

void AdOverlay::SetProgress(float progress, bool canClose) {
    if (Image* bar = m_Progress.Get()) bar->SetFillAmount(progress);
    if (SceneObject* close = m_CloseButton.Get(); close && close->ActiveSelf() != canClose) close->SetActive(canClose);
}

void AdOverlay::SetKind(const char* kind) {
    if (TextLabel* label = m_Kind.Get()) label->SetText(kind);
}

}  // namespace platform
