#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::product {

/// A pile of money items on a drop area that pop up one by one as the area's value grows.
class MoneyPile : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// The money items in fill order, inactive until shown.
    std::vector<platform::Ref<platform::SceneObject>> m_Moneys;

    bool IsFull() const { return m_isFull; }
    int Capacity() const { return static_cast<int>(m_Moneys.size()); }

    /// Shows the pile up to `percent` (0..1) of its items; a full pile ignores the call.
    void AddMoney(float percent);

private:
    platform::Sequence Fill(int count);
    platform::Sequence Appear(platform::Ref<platform::SceneObject> item);

    bool m_isFull = false;
};

}  // namespace com::zarvo::cartbrawl::product
