#pragma once
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::ads {
// The game's ad layer has a component of the same name; the library's lives in a namespace
// of its own so the two never meet in one program.
inline namespace zarvoads {

/// Shows or hides the ads manager's banner when its scene starts.
class BannerBehaviour : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    /// Shows the manager's banner (`visible`) or hides it; nothing without a manager or a
    /// banner.
    void ChangeState(bool visible);
    void Start() override;

    bool m_Visible = true;
};

}  // namespace zarvoads
}  // namespace com::zarvo::ads
