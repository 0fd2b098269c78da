/*
 * Puts ads on the screen by copying template resources into the current world and destroying the
 * copies again. There is one full-screen slot, while banners are kept by id. A show call first
 * hides what its slot or id held, and if the template or the world is missing it leaves that place
 * empty.
 */
#include "platform/services/AdOverlayPresenter.h"

#include <glm/glm.hpp>

#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/services/AdOverlay.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {
SceneObject* Copy(const char* resource) {
    if (!World::Exists()) return nullptr;
    Template* t = Resources::Load<Template>(resource);
    if (!t) return nullptr;
    SceneObject& root = t->Instantiate(World::Current());
    root.SetKeepAlive(true);
    return &root;
}

// Accepts null, so callers can pass on a reference whose object has already gone.
void Remove(SceneObject* object) {
    if (object && World::Exists()) World::Current().Destroy(*object);
}

/// Anchor (and pivot) of a banner at `position`, in fractions of the screen.
glm::vec2 AnchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return {0.5f, 1.0f};
        case AdPosition::Bottom: return {0.5f, 0.0f};
        case AdPosition::TopLeft: return {0.0f, 1.0f};
        case AdPosition::TopRight: return {1.0f, 1.0f};
        case AdPosition::BottomLeft: return {0.0f, 0.0f};
        case AdPosition::BottomRight: return {1.0f, 0.0f};
        case AdPosition::Center: return {0.5f, 0.5f};
    }
    // Reached only by a value outside the enum, which is then placed like Bottom.
    return {0.5f, 0.0f};
}
}  // namespace

void AdOverlayPresenter::ShowFullScreen(AdFormat format) {
    HideFullScreen();
    SceneObject* root = Copy(c_OverlayResource);
    if (!root) return;
    m_overlay = root->GetComponent<AdOverlay>();
    if (AdOverlay* overlay = m_overlay.Get()) overlay->SetKind(format == AdFormat::Rewarded ? "Rewarded video" : "Interstitial");
}

void AdOverlayPresenter::UpdateFullScreen(float progress, bool canClose) {
    if (AdOverlay* overlay = m_overlay.Get()) overlay->SetProgress(progress, canClose);
}

void AdOverlayPresenter::HideFullScreen() {
    // The overlay was found on the root of the copy, so destroying its object takes the whole card
    // away.
    if (AdOverlay* overlay = m_overlay.Get()) Remove(&overlay->Object());
    m_overlay.Reset();
}

void AdOverlayPresenter::ShowBanner(std::uint64_t id, AdPosition position, AdSize size) {
    HideBanner(id);
    SceneObject* root = Copy(c_BannerResource);
    if (!root) return;
    // The strip is the banner's child with a RectTransform; the root is its canvas.
    for (SceneObject* child : root->Children()) {
        if (RectTransform* rect = child->GetComponent<RectTransform>()) {
            // Using one point for anchors and pivot pins the strip's own corner or edge to the
            // same corner or edge of the screen, so a zero offset is enough. TopRight gives {1,
            // 1}: the strip's top right corner meets the screen's. A standard 320 x 50 banner
            // becomes 480 x 75 canvas units.
            const glm::vec2 anchor = AnchorOf(position);
            rect->SetAnchorMin(anchor);
            rect->SetAnchorMax(anchor);
            rect->SetPivot(anchor);
            rect->SetAnchoredPosition({0.0f, 0.0f});
            // Density-independent pixels are reference pixels of a 540-wide canvas at 1.5x.
            rect->SetSizeDelta({static_cast<float>(size.width) * 1.5f, static_cast<float>(size.height) * 1.5f});
            break;
        }
    }
    // Recorded even when no child had a RectTransform, so that HideBanner can still destroy the
    // copy.
    m_banners[id] = root;
}

void AdOverlayPresenter::HideBanner(std::uint64_t id) {
    auto it = m_banners.find(id);
    if (it == m_banners.end()) return;
    Remove(it->second.Get());
    m_banners.erase(it);
}

SceneObject* AdOverlayPresenter::Banner(std::uint64_t id) const {
    auto it = m_banners.find(id);
    return it == m_banners.end() ? nullptr : it->second.Get();
}

}  // namespace platform
