#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/data/LoadContext.h"
#include "platform/scene/Component.h"

namespace platform {
class TextLabel;
class TypeRegistry;
}  // namespace platform

namespace com::zarvo::cartbrawl::ui {

/// The menu's row of level markers: five level numbers around the player's progress, the
/// finished ones ticked. Filled once, before the first frame.
class LevelProgression : public platform::Behaviour {
public:
    /// One marker of the row.
    struct Level {
        platform::Ref<platform::TextLabel> NumberLabel;  // optional
        platform::Ref<platform::SceneObject> Incompleted;
        platform::Ref<platform::SceneObject> Completed;
    };

    /// Levels per row, whatever the number of markers.
    static constexpr int c_RowWidth = 5;

    static void Register(platform::TypeRegistry& registry);

    /// The level number the first marker shows after `gamesPlayed` finished matches.
    static int RowStart(int gamesPlayed, bool showRowCompleted);
    /// Fills the markers for `gamesPlayed` finished matches.
    void Fill(int gamesPlayed);

    void Start() override;

    std::vector<Level> m_Levels;
    /// Keeps a row on screen when its fifth level has just been finished.
    bool m_ShowRowCompleted = false;
};

void Decode(LevelProgression::Level& out, const platform::Json& v, platform::LoadContext& ctx);

}  // namespace com::zarvo::cartbrawl::ui
