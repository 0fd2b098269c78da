/*
 * Keeps a record for each started sequence and resumes those whose wait is due at each point of
 * the frame. Start runs a sequence to its first wait; later passes test the parked records in
 * start order. Ending or stopping goes through Retire, which destroys the coroutine frames, while
 * the record itself stays until Compact runs outside all passes. Promises and m_byId hold raw
 * record pointers, so records are heap-allocated and must not move.
 */
#include "platform/core/SequenceScheduler.h"

#include <algorithm>
#include <cassert>

namespace platform {
namespace {
SequenceScheduler* g_current = nullptr;
// Lets a wait end when the summed time falls a rounding error short: due at 2.0, it resumes at
// 1.9999995.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

SequenceScheduler::SequenceScheduler() { g_current = this; }
SequenceScheduler::~SequenceScheduler() {
    Clear();
    // A newer scheduler may have taken over as the current one, and must not be unset by an older
    // one's destruction.
    if (g_current == this) g_current = nullptr;
}
bool SequenceScheduler::Exists() { return g_current != nullptr; }
SequenceScheduler& SequenceScheduler::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

SequenceHandle SequenceScheduler::Start(Component* owner, Sequence sequence) {
    if (!sequence.Valid()) return {};
    auto record = std::make_unique<SequenceRecord>();
    SequenceRecord& r = *record;
    r.id = m_nextId++;
    r.owner = owner;
    r.root = std::move(sequence);
    Sequence::Handle h = r.root.Release();
    r.root = Sequence(h);
    h.promise().record = &r;
    r.current = h;
    m_byId[r.id] = &r;
    if (owner) m_byOwner[owner].push_back(r.id);
    m_records.push_back(std::move(record));
    const SequenceHandle handle{r.id};
    // Raising the depth stops a nested Start from compacting records away while this one is in
    // use. The sequence may finish during Resume, so the returned handle can already be out of
    // date.
    ++m_depth;
    Resume(r);
    --m_depth;
    if (m_depth == 0) Compact();
    return handle;
}

void SequenceScheduler::Resume(SequenceRecord& r) {
    // Cleared before resuming, since the body may park again and fill these fields with its next
    // wait.
    r.wait = WaitKind::None;
    r.predicate = nullptr;
    r.running = true;
    r.current.resume();
    r.running = false;
    if (r.finished || r.stopped) Retire(r);
}

void SequenceScheduler::Retire(SequenceRecord& r) {
    if (r.running) {  // its frame is on the stack: destroy it once control is back here
        r.stopped = true;
        return;
    }
    // Unlisted before the frame is destroyed, so a Stop on this id from a destructor in that frame
    // finds nothing.
    m_byId.erase(r.id);
    if (r.owner) {
        auto it = m_byOwner.find(r.owner);
        if (it != m_byOwner.end()) {
            std::erase(it->second, r.id);
            if (it->second.empty()) m_byOwner.erase(it);
        }
    }
    // Destroying the root frame destroys every nested frame it awaits.
    r.root = Sequence();
    r.current = {};
    r.finished = true;
    r.wait = WaitKind::None;
}

void SequenceScheduler::Stop(SequenceHandle handle) {
    auto it = m_byId.find(handle.id);
    if (it == m_byId.end()) return;
    SequenceRecord& r = *it->second;
    r.stopped = true;
    Retire(r);
}

void SequenceScheduler::StopAllOf(const Component* owner) {
    auto it = m_byOwner.find(owner);
    if (it == m_byOwner.end()) return;
    // Copied because each Stop erases from the owner's list and the last one removes the list
    // itself.
    const std::vector<std::uint64_t> ids = it->second;
    for (std::uint64_t id : ids) Stop(SequenceHandle{id});
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
    auto it = m_byId.find(handle.id);
    return it != m_byId.end() && !it->second->stopped && !it->second->finished;
}

template <class Due>
void SequenceScheduler::ResumeWhere(Due due) {
    ++m_depth;
    // Only records that existed when the pass began: a sequence started or re-parked
    // during the pass waits for the next one.
    const std::size_t n = m_records.size();
    // Indexed because a resumed sequence can start another, and the push_back may reallocate the
    // vector.
    for (std::size_t i = 0; i < n; ++i) {
        SequenceRecord* r = m_records[i].get();
        if (!r || r->finished || r->stopped || r->running) continue;
        if (due(*r)) Resume(*r);
    }
    --m_depth;
    if (m_depth == 0) Compact();
}

void SequenceScheduler::ResumeUpdatePhase(std::uint64_t frame, double time) {
    // Stored before the pass so that an EndOfFrame wait parked during it is stamped with this
    // frame and resumes at its end.
    m_frame = frame;
    ResumeWhere([frame, time](SequenceRecord& r) {
        switch (r.wait) {
            case WaitKind::Seconds: return frame > r.stamp && time + kTimeEpsilon >= r.resumeAt;
            case WaitKind::NextFrame: return frame > r.stamp;
            case WaitKind::Until: return frame > r.stamp && r.predicate();
            case WaitKind::While: return frame > r.stamp && !r.predicate();
            default: return false;
        }
    });
}

void SequenceScheduler::ResumeEndOfFrame(std::uint64_t frame) {
    m_frame = frame;
    ResumeWhere([frame](SequenceRecord& r) { return r.wait == WaitKind::EndOfFrame && r.stamp <= frame; });
}

void SequenceScheduler::ResumePhysicsStep(std::uint64_t step) {
    m_step = step;
    // Strictly later: a wait parked during step 5's pass has stamp 5 and resumes in step 6.
    ResumeWhere([step](SequenceRecord& r) { return r.wait == WaitKind::PhysicsStep && step > r.stamp; });
}

void SequenceScheduler::Compact() {
    std::erase_if(m_records, [](const std::unique_ptr<SequenceRecord>& r) {
        return !r || (r->finished && !r->running);
    });
}

// Ignores the running flags, so it must not be called from inside a sequence. Ids are not reset,
// so old handles never match new sequences.
void SequenceScheduler::Clear() {
    for (auto& r : m_records)
        if (r) r->root = Sequence();
    m_records.clear();
    m_byId.clear();
    m_byOwner.clear();
}

}  // namespace platform
