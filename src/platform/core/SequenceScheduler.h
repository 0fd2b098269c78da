#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Sequence.h"

namespace platform {

struct SequenceRecord {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Sequence root;
    coro::coroutine_handle<> current;  // innermost frame to resume
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;     // Seconds
    std::uint64_t stamp = 0;   // frame or step number when the wait began
    std::function<bool()> predicate;
    bool running = false;
    bool finished = false;
    bool stopped = false;
};

/// Owns every running sequence and resumes them at the points of the frame.
class SequenceScheduler {
public:
    SequenceScheduler();
    ~SequenceScheduler();
    static SequenceScheduler& Current();
    static bool Exists();

    SequenceHandle Start(Component* owner, Sequence sequence);
    void Stop(SequenceHandle handle);
    /// Stops every sequence of `owner` (deactivation, destruction).
    void StopAllOf(const Component* owner);
    bool IsRunning(SequenceHandle handle) const;
    std::size_t Count() const { return m_byId.size(); }

    // Called by the engine at the points of the frame.
    /// The frame has begun (end-of-frame waits parked from now on belong to it).
    void BeginFrame(std::uint64_t frame) { m_frame = frame; }
    /// The frame's update phase has begun: frame, seconds and condition waits parked from
    /// now on are first checked in the next frame's update phase, never in this one.
    void BeginUpdatePhase(std::uint64_t frame) { m_updatePhase = frame; }
    /// The frame of the last update phase that began.
    std::uint64_t UpdatePhase() const { return m_updatePhase; }
    void ResumeUpdatePhase(std::uint64_t frame, double time);
    void ResumeEndOfFrame(std::uint64_t frame);
    void ResumePhysicsStep(std::uint64_t step);
    std::uint64_t Frame() const { return m_frame; }
    std::uint64_t Step() const { return m_step; }

    /// Destroys every sequence at once (engine teardown).
    void Clear();

private:
    void Resume(SequenceRecord& record);
    template <class Due>
    void ResumeWhere(Due due);
    void Retire(SequenceRecord& record);
    void Compact();

    std::vector<std::unique_ptr<SequenceRecord>> m_records;  // in start order; null once retired
    std::unordered_map<std::uint64_t, SequenceRecord*> m_byId;
    std::unordered_map<const Component*, std::vector<std::uint64_t>> m_byOwner;
    std::uint64_t m_nextId = 1;
    std::uint64_t m_frame = 0;
    std::uint64_t m_step = 0;
    std::uint64_t m_updatePhase = 0;
    int m_depth = 0;  // nesting of resume passes; compaction waits for the outermost
};

}  // namespace platform
