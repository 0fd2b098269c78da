/*
 * Numbers the menu's level markers and ticks the finished ones. Start reads the finished-match
 * count once and passes it to Fill, which takes the row's first number from RowStart and counts up
 * from there. Later changes to the count show only after another Fill.
 */
#include "cartbrawl/ui/LevelProgression.h"

#include <string>

#include "cartbrawl/core/PlayerData.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace com::zarvo::cartbrawl::ui {

// The codec is built on the first call and reused for later markers.
void Decode(LevelProgression::Level& out, const platform::Json& v, platform::LoadContext& ctx) {
    static const platform::StructCodec<LevelProgression::Level> codec = platform::StructCodec<LevelProgression::Level>()
                                                                            .Field("NumberLabel", &LevelProgression::Level::NumberLabel)
                                                                            .Field("Incompleted", &LevelProgression::Level::Incompleted)
                                                                            .Field("Completed", &LevelProgression::Level::Completed);
    codec.Decode(out, v, ctx);
}

void LevelProgression::Register(platform::TypeRegistry& registry) {
    registry.Component<LevelProgression>("LevelProgression")
        .Field("m_Levels", &LevelProgression::m_Levels)
        .Field("m_ShowRowCompleted", &LevelProgression::m_ShowRowCompleted);
}

// The flag matters only at positive multiples of five: after 5 matches it gives (5 - 1) / 5 = 0,
// so the row starts at 1, while without it 5 / 5 = 1 starts it at 6. After 7 both give 6.
int LevelProgression::RowStart(int gamesPlayed, bool showRowCompleted) {
    // Integer division truncates toward zero, so g = 0 with the flag still starts at 1.
    const int row = (showRowCompleted ? gamesPlayed - 1 : gamesPlayed) / c_RowWidth;
    return row * c_RowWidth + 1;
}

void LevelProgression::Fill(int gamesPlayed) {
    const int first = RowStart(gamesPlayed, m_ShowRowCompleted);
    for (std::size_t j = 0; j < m_Levels.size(); ++j) {
        const Level& level = m_Levels[j];
        const int number = first + static_cast<int>(j);
        if (platform::TextLabel* label = level.NumberLabel.Get()) label->SetText(std::to_string(number));
        // After 7 matches the row from 6 ticks 6 and 7 and leaves 8 open.
        const bool done = gamesPlayed >= number;
        if (platform::SceneObject* completed = level.Completed.Get()) completed->SetActive(done);
        if (platform::SceneObject* incompleted = level.Incompleted.Get()) incompleted->SetActive(!done);
    }
}

void LevelProgression::Start() { Fill(PlayerData::GamesPlayed()); }

}  // namespace com::zarvo::cartbrawl::ui
