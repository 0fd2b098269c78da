/*
 * Carries out the component's side of its lifecycle mostly by forwarding: sequences go to the
 * current scheduler with this component as owner, while delayed calls, late updates and enabling
 * go to the object's world. Except where m_object is tested first, these calls need a component
 * already attached to an object.
 */
#include "platform/scene/Component.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/SequenceScheduler.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {

void detail::CastTable::Remember(const std::type_info* type, std::ptrdiff_t offset) {
    // Growing before the insert keeps a free slot, which is what ends the probing here and in
    // Find. With 16 slots, the ninth type gives 2 * 9 > 16, so 32 are allocated and the old
    // entries are placed again under the new mask.
    if (2 * (used + 1) > slots.size()) {
        std::vector<Entry> old(std::max<std::size_t>(16, 2 * slots.size()));
        old.swap(slots);
        used = 0;
        for (const Entry& e : old)
            if (e.type) Remember(e.type, e.offset);
    }
    const std::size_t mask = slots.size() - 1;
    std::size_t i = SlotOf(type, mask);
    while (slots[i].type && slots[i].type != type) i = (i + 1) & mask;
    if (!slots[i].type) ++used;
    slots[i] = {type, offset};
}

Component::~Component() = default;

Transform& Component::GetTransform() const { return m_object->GetTransform(); }

const std::vector<std::unique_ptr<Component>>& Component::ObjectComponents() const { return m_object->Components(); }

const TypeInfo* Component::Type() const {
    // typeid gives the most derived class. A null result is not remembered as an answer, so the
    // next call searches again.
    if (!m_type) m_type = TypeRegistry::Global().Find(typeid(*this));
    return m_type;
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    // Nothing would ever stop a sequence begun here: deactivation and destruction have
    // already happened.
    if (m_destroyPending || !m_object || !m_object->ActiveInHierarchy()) {
        Log::Error(fmt::format("StartSequence: the {} on \"{}\" is {}; the sequence does not run",
                               Type() ? Type()->name : std::string("component"), m_object ? m_object->Name() : "",
                               m_destroyPending ? "destroyed" : "on an inactive object"));
        return {};
    }
    return SequenceScheduler::Current().Start(this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle& handle) {
    SequenceScheduler::Current().Stop(handle);
    // Empties the caller's own handle, so a later IsSequenceRunning on it is false.
    handle = {};
}

void Component::StopAllSequences() { SequenceScheduler::Current().StopAllOf(this); }

bool Component::IsSequenceRunning(SequenceHandle handle) const {
    // Exists comes before Current, so the question can be asked when there is no scheduler.
    return handle && SequenceScheduler::Exists() && SequenceScheduler::Current().IsRunning(handle);
}

void Component::ResumeLateUpdate() {
    // A component still in the walk must not join it a second time.
    if (!m_hasNoLateUpdate) return;
    m_hasNoLateUpdate = false;
    m_object->GetWorld().RejoinLateUpdate(*this);
}
void Component::Invoke(std::string_view method, float seconds) { m_object->GetWorld().Invoke(*this, method, seconds); }
void Component::CancelInvoke(std::string_view method) { m_object->GetWorld().CancelInvoke(*this, method); }
bool Component::IsInvoking(std::string_view method) const { return m_object->GetWorld().IsInvoking(*this, method); }

void Component::ApplyEnabledChange() {
    // Before Awake or on an inactive object, no hook runs and only the stored switch has changed.
    if (!m_object || !m_awoken || m_destroyPending || !m_object->ActiveInHierarchy()) return;
    if (Enabled())
        m_object->GetWorld().EnableComponent(*this);
    else
        m_object->GetWorld().DisableComponent(*this);
}

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value again must not repeat OnEnable or OnDisable.
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    ApplyEnabledChange();
}

}  // namespace platform
