/*
 * Moves control between nested coroutines and records what each one waits for. All frames of one
 * sequence share a SequenceRecord, whose current handle names the innermost frame, the one the
 * scheduler resumes. Awaiting a child passes the record down and starts it; the child's end hands
 * control back to its parent. A wait only fills in the record and suspends, leaving the scheduler
 * to decide when it is due.
 */
#include "platform/core/Sequence.h"

#include <cstdio>
#include <exception>

#include "platform/core/SequenceScheduler.h"
#include "platform/core/Time.h"

namespace platform {

coro::Transfer Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.record) p.record->current = p.continuation;
#if CARTBRAWL_SYMMETRIC_TRANSFER
        return p.continuation;
#else
        // Nothing of this frame is touched after the resume: the parent may destroy it.
        p.continuation.resume();
        return;
#endif
    }
    // Only a root frame has no continuation, so the whole sequence is over. The frame stays
    // suspended here until the scheduler sees the flag and destroys it.
    if (p.record) p.record->finished = true;
#if CARTBRAWL_SYMMETRIC_TRANSFER
    return coro::noop_coroutine();
#endif
}

void Sequence::promise_type::unhandled_exception() const noexcept {
    std::fputs("fatal: exception escaped a timed sequence\n", stderr);
    std::terminate();
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (m_handle) m_handle.destroy();
}

coro::Transfer Sequence::Awaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.promise();
    cp.continuation = parent;
    cp.record = parent.promise().record;
    // Set before the child runs, because the child may reach a wait or its end at once and change
    // current itself.
    if (cp.record) cp.record->current = child;
#if CARTBRAWL_SYMMETRIC_TRANSFER
    return child;
#else
    child.resume();
#endif
}

namespace {
// Needs a frame started by the scheduler or awaited from one that was; otherwise the record is
// null.
SequenceRecord& RecordOf(Sequence::Handle h) { return *h.promise().record; }
void Park(Sequence::Handle h, WaitKind kind, std::uint64_t stamp) {
    SequenceRecord& r = RecordOf(h);
    r.current = h;
    r.wait = kind;
    r.stamp = stamp;
}
}  // namespace

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    // The stamp is the last update phase begun, and the wait is due only in a later one: parked
    // during phase 7, it is first checked in phase 8.
    Park(h, WaitKind::Seconds, SequenceScheduler::Current().UpdatePhase());
    RecordOf(h).resumeAt = Time::timeAsDouble() + seconds;
}
void NextFrame::await_suspend(Sequence::Handle h) const {
    Park(h, WaitKind::NextFrame, SequenceScheduler::Current().UpdatePhase());
}
void EndOfFrame::await_suspend(Sequence::Handle h) const {
    Park(h, WaitKind::EndOfFrame, SequenceScheduler::Current().Frame());
}
void NextPhysicsStep::await_suspend(Sequence::Handle h) const {
    Park(h, WaitKind::PhysicsStep, SequenceScheduler::Current().Step());
}
void WaitUntil::await_suspend(Sequence::Handle h) {
    Park(h, WaitKind::Until, SequenceScheduler::Current().UpdatePhase());
    RecordOf(h).predicate = std::move(predicate);
}
void WaitWhile::await_suspend(Sequence::Handle h) {
    Park(h, WaitKind::While, SequenceScheduler::Current().UpdatePhase());
    RecordOf(h).predicate = std::move(predicate);
}

}  // namespace platform
