#include "cartbrawl/ui/ScoreCounter.h"

#include <algorithm>

#include "cartbrawl/ui/TeamScoreItem.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace com::zarvo::cartbrawl::ui {

namespace {
constexpr float c_SlideLength = 0.5f;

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
        StartSequence(Slide(RectOf(ranking[index]), m_ScorePositions[index], c_SlideLength));
    }
}

platform::Sequence ScoreCounter::Slide(platform::Ref<platform::RectTransform> item,
                                       platform::Ref<platform::RectTransform> slot, float duration) {
    if (!item || !slot) co_return;
    const glm::vec3 from = item->Position();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += platform::Time::deltaTime();
        if (!item || !slot) co_return;
        const float t = std::min(elapsed / duration, 1.0f);
        item->SetPosition(from + (slot->Position() - from) * t);
        if (elapsed >= duration) break;
        co_await platform::NextFrame{};
    }
    if (item && slot) item->SetPosition(slot->Position());
}

}  // namespace com::zarvo::cartbrawl::ui
