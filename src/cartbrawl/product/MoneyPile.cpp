/*
 * Reveals a pile's money items in list order, up to a share of its capacity. AddMoney turns the
 * share into a count and starts Fill, which starts one Appear per item at short intervals. Fills
 * may overlap, and an item's active state decides whether it still has to pop up.
 */
#include "cartbrawl/product/MoneyPile.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::product {

namespace {
constexpr float c_DelayBetweenItems = 0.05f;
constexpr float c_AppearLength = 0.2f;
}  // namespace

void MoneyPile::Register(platform::TypeRegistry& registry) {
    registry.Component<MoneyPile>("MoneyPile")
        .Property("IsFull", &MoneyPile::IsFull)
        .Field("m_Moneys", &MoneyPile::m_Moneys)
        .Method("AddMoney", &MoneyPile::AddMoney);
}

void MoneyPile::AddMoney(float percent) {
    if (m_isFull) return;
    // Kept in single precision on purpose: 10 items at 0.35 is 3.5 and rounds to the even 4.
    const float wanted = static_cast<float>(Capacity()) * percent;
    // The clamp keeps a share below 0 or above 1 within the pile.
    const int count = std::clamp(static_cast<int>(std::lrint(wanted)), 0, Capacity());
    StartSequence(Fill(count));
    if (percent == 1.0f) m_isFull = true;
}

platform::Sequence MoneyPile::Fill(int count) {
    // Each fill restarts at item 0, so items already shown still cost their 0.05 s wait.
    for (int i = 0; i < count && i < Capacity(); ++i) {
        StartSequence(Appear(m_Moneys[static_cast<std::size_t>(i)]));
        co_await platform::WaitSeconds{c_DelayBetweenItems};
    }
}

platform::Sequence MoneyPile::Appear(platform::Ref<platform::SceneObject> item) {
    platform::SceneObject* money = item.Get();
    // Overlapping fills reach the same item; it pops up once.
    if (!money || money->ActiveSelf()) co_return;
    money->SetActive(true);
    float elapsed = 0.0f;
    while (elapsed < c_AppearLength) {
        elapsed += platform::Time::deltaTime();
        // The item can be destroyed while the sequence waits, so the reference is read again each
        // frame.
        money = item.Get();
        if (!money) co_return;
        const float scale = std::min(elapsed / c_AppearLength, 1.0f);
        money->GetTransform().SetLocalScale(glm::vec3(scale));
        co_await platform::NextFrame{};
    }
    if ((money = item.Get())) money->GetTransform().SetLocalScale(glm::vec3(1.0f));
}

}  // namespace com::zarvo::cartbrawl::product
