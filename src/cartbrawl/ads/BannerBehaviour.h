#pragma once
#include "cartbrawl/ads/AdmobBanner.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::ads {

/// Sets the loaded banner's visibility when its scene starts (menus and result screens).
class BannerBehaviour : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    /// Applies `state` to the first loaded banner; nothing when none has loaded.
    void ChangeState(AdmobBanner::State state);
    void Start() override;

    AdmobBanner::State m_NewState = AdmobBanner::State::Visible;
};

}  // namespace com::zarvo::ads
