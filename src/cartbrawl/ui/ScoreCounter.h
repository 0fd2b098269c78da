#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
class RectTransform;
}

namespace com::zarvo::cartbrawl::ui {

class TeamScoreItem;

/// The score rows of the match overlay, slid into rank order whenever a score changes.
class ScoreCounter : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// The rows; narrowed before the first frame to the active ones.
    std::vector<platform::Ref<TeamScoreItem>> m_TeamScoreItem;
    /// Slot 0 is the top rank.
    std::vector<platform::Ref<platform::RectTransform>> m_ScorePositions;

    void ReorderList();

    void Start() override;
    void OnDestroy() override;

private:
    platform::Sequence Setup();
    /// Moves a row to its slot; `lane` (screen pixels to the right) is the side-step a row
    /// climbing past others takes, so no two rows ever cover each other on the way.
    platform::Sequence Slide(platform::Ref<platform::RectTransform> item, platform::Ref<platform::RectTransform> slot,
                             float duration, float lane);

    std::vector<TeamScoreItem*> m_order;  // the ranking the rows show, first at the top
};

}  // namespace com::zarvo::cartbrawl::ui
