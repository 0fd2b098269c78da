#include "cartbrawl/ui/ScoreCounter.h"

#include <algorithm>

#include "cartbrawl/ui/TeamScoreItem.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace com::zarvo::cartbrawl::ui {

namespace {
constexpr float c_SlideLength = 0.5f;
// Share of a slide spent stepping out to the lane (and as much stepping back in).
constexpr float c_SideStep = 0.1f;
// Reference pixels between the column and the lane.
constexpr float c_LaneGap = 8.0f;

platform::RectTransform* RectOf(TeamScoreItem* item) {
    return item ? item->GetComponent<platform::RectTransform>() : nullptr;
}
}  // namespace

void ScoreCounter::Register(platform::TypeRegistry& registry) {
    registry.Component<ScoreCounter>("ScoreCounter")
        .Field("m_TeamScoreItem", &ScoreCounter::m_TeamScoreItem)
        .Field("m_ScorePositions", &ScoreCounter::m_ScorePositions)
        .Method("ReorderList", &ScoreCounter::ReorderList);
}

void ScoreCounter::Start() { StartSequence(Setup()); }

void ScoreCounter::OnDestroy() {
    for (const auto& itemRef : m_TeamScoreItem)
        if (TeamScoreItem* item = itemRef.Get()) item->OnScoreUpdated.Remove(this, &ScoreCounter::ReorderList);
}

platform::Sequence ScoreCounter::Setup() {
    co_await platform::EndOfFrame{};
    std::erase_if(m_TeamScoreItem, [](const platform::Ref<TeamScoreItem>& item) {
        return !item || !item->Object().ActiveInHierarchy();
    });
    for (const auto& itemRef : m_TeamScoreItem) itemRef->OnScoreUpdated.Add(this, &ScoreCounter::ReorderList);
    m_order.clear();
    for (const auto& itemRef : m_TeamScoreItem) m_order.push_back(itemRef.Get());
    for (std::size_t i = 0; i < m_TeamScoreItem.size() && i < m_ScorePositions.size(); ++i) {
        platform::RectTransform* rect = RectOf(m_TeamScoreItem[i].Get());
        platform::RectTransform* slot = m_ScorePositions[i].Get();
        if (rect && slot) rect->SetPosition(slot->Position());
    }
}

void ScoreCounter::ReorderList() {
    // A new ranking replaces the slides in progress; the rows move on from where they are.
    StopAllSequences();
    std::vector<TeamScoreItem*> ranking;
    for (const auto& itemRef : m_TeamScoreItem)
        if (TeamScoreItem* item = itemRef.Get()) ranking.push_back(item);
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const TeamScoreItem* a, const TeamScoreItem* b) { return a->Score() > b->Score(); });
    for (std::size_t index = 0; index < ranking.size() && index < m_ScorePositions.size(); ++index) {
        if (!Object().ActiveInHierarchy()) continue;
        // A row that climbs steps aside into a lane beside the column while the others
        // close up; the rows that drop stay in the column.
        const auto before = std::find(m_order.begin(), m_order.end(), ranking[index]);
        const bool climbs = before != m_order.end() && static_cast<std::size_t>(before - m_order.begin()) > index;
        float lane = 0.0f;
        if (platform::RectTransform* rect = RectOf(ranking[index]); rect && climbs)
            lane = rect->ScreenRectangle().Size().x + c_LaneGap * rect->ScreenScale().x;
        StartSequence(Slide(RectOf(ranking[index]), m_ScorePositions[index], c_SlideLength, lane));
    }
    m_order = ranking;
}

platform::Sequence ScoreCounter::Slide(platform::Ref<platform::RectTransform> item,
                                       platform::Ref<platform::RectTransform> slot, float duration, float lane) {
    if (!item || !slot) co_return;
    const glm::vec3 from = item->Position();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += platform::Time::deltaTime();
        if (!item || !slot) co_return;
        const float t = std::min(elapsed / duration, 1.0f);
        const glm::vec3 to = slot->Position();
        // Out to the lane, along it, back in; every row moves up or down only in between,
        // so a climbing row is clear of the column whenever it passes another row.
        const float along = std::clamp((t - c_SideStep) / (1.0f - 2.0f * c_SideStep), 0.0f, 1.0f);
        const float aside = std::clamp(std::min(t, 1.0f - t) / c_SideStep, 0.0f, 1.0f);
        // The lane is measured from the column, not from where the row is: a row caught in
        // the lane by a new ranking never steps out a second lane's width.
        const float column = from.x + (to.x - from.x) * t;
        item->SetPosition({column + (to.x + lane - column) * aside, from.y + (to.y - from.y) * along, 0.0f});
        if (elapsed >= duration) break;
        co_await platform::NextFrame{};
    }
    if (item && slot) item->SetPosition(slot->Position());
}

}  // namespace com::zarvo::cartbrawl::ui
