#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/core/Ref.h"
#include "platform/services/AdPresenter.h"

namespace platform {

class AdOverlay;
class SceneObject;

/// Draws the local network's ads with the interface of the running engine: the template
/// resource "AdOverlay" for a full-screen ad (its root carries an `AdOverlay`), and
/// "AdBanner" for each banner, placed at its position. Both copies survive scene loads.
class AdOverlayPresenter : public AdPresenter {
public:
    static constexpr const char* c_OverlayResource = "AdOverlay";
    static constexpr const char* c_BannerResource = "AdBanner";

    void ShowFullScreen(AdFormat format) override;
    void UpdateFullScreen(float progress, bool canClose) override;
    void HideFullScreen() override;
    void ShowBanner(std::uint64_t id, AdPosition position, AdSize size) override;
    void HideBanner(std::uint64_t id) override;

    AdOverlay* Overlay() const { return m_overlay.Get(); }
    SceneObject* Banner(std::uint64_t id) const;

private:
    Ref<AdOverlay> m_overlay;
    std::map<std::uint64_t, Ref<SceneObject>> m_banners;
};

}  // namespace platform
