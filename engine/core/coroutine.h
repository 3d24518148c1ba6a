// The coroutine handle and the standard awaitables, under engine names. The
// web build's libc++ (Emscripten 3.1.6) has no <coroutine> yet, only
// <experimental/coroutine>, whose types clang 14 accepts for C++20 coroutines.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
