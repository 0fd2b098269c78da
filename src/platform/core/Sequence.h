#pragma once
// Timed sequences: C++20 coroutines owned by a component, resumed by the engine.
//
// Contract:
//  - `Component::StartSequence(seq)` runs the first pass at once, up to the first wait.
//  - Waits: `WaitSeconds{s}` (game time; resumes in the first frame's update phase at or
//    after start + s), `NextFrame{}` (next frame's update phase), `EndOfFrame{}` (end of
//    the current frame), `NextPhysicsStep{}` (after the next physics step's messages),
//    `WaitUntil{pred}` / `WaitWhile{pred}` (checked from the next update phase on), and
//    `co_await OtherSequence()` (runs it to its end inside this one). A frame, seconds or
//    condition wait begun during an update phase (in `Start`, `Update`, a delayed call or a
//    sequence) is first checked in the next frame's, so a zero wait still lasts a frame.
//  - A sequence ends when its body returns, when it is stopped through its handle, when
//    its owner's object is deactivated or the owner is destroyed (at the `Destroy` call, not
//    at the end of the frame). Disabling the owner does not stop it. A stopped sequence never
//    resumes; its frame is destroyed once control is back in the scheduler. An owner that is
//    inactive in the hierarchy or already destroyed cannot start one (logged; nothing runs).
//  - g++ 12: never write a lambda with captures that need destructors inside a co_await
//    expression; assign it to a named local first (`co_await WaitUntil{std::move(ready)}`).
//    Pass state as coroutine parameters, never through the captures of a temporary lambda
//    coroutine.
#include "platform/core/Coroutine.h"
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

class Component;
struct SequenceRecord;

/// Weak id of a running sequence; stopping a finished or unknown one does nothing.
struct SequenceHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

class Sequence {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        coro::Transfer await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        coro::coroutine_handle<> continuation;
        SequenceRecord* record = nullptr;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;
    };

    Sequence() = default;
    explicit Sequence(Handle h) : m_handle(h) {}
    Sequence(Sequence&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool Valid() const { return static_cast<bool>(m_handle); }
    Handle Release() { return std::exchange(m_handle, {}); }

    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        coro::Transfer await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    /// Awaiting a sequence runs it to its end inside the awaiting one.
    Awaiter operator co_await() && noexcept { return Awaiter{m_handle}; }

private:
    Handle m_handle;
};

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, PhysicsStep, Until, While };

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    // A constructor rather than aggregate initialisation: g++ 12 copies an aggregate
    // temporary of a co_await expression bit for bit and destroys both copies, freeing the
    // predicate's captures twice.
    WaitUntil(std::function<bool()> pred) : predicate(std::move(pred)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};
struct WaitWhile {
    // A constructor rather than aggregate initialisation: g++ 12 copies an aggregate
    // temporary of a co_await expression bit for bit and destroys both copies, freeing the
    // predicate's captures twice.
    WaitWhile(std::function<bool()> pred) : predicate(std::move(pred)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace platform
