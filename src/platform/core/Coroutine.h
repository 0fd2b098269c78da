#pragma once
// One spelling of the coroutine library for every toolchain we build with. The browser
// toolchain's standard library still ships it as <experimental/coroutine>, and its wasm
// backend cannot tail-call, so awaiters there resume the next frame themselves instead of
// handing it back (symmetric transfer).
#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::coro
#define CARTBRAWL_SYMMETRIC_TRANSFER 1
#else
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::coro
#define CARTBRAWL_SYMMETRIC_TRANSFER 0
#endif

namespace platform::coro {
#if CARTBRAWL_SYMMETRIC_TRANSFER
/// What an awaiter's await_suspend returns when it passes control on.
using Transfer = coroutine_handle<>;
#else
using Transfer = void;
#endif
}  // namespace platform::coro
