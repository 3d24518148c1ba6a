// Timed sequences: C++20 coroutines owned by a component and resumed by the
// scene once per frame, after the frame ticks.
//
//   Sequence Spinner::IOpen() {
//     co_await waitSeconds(1.0f);         // game time: stands still at time scale 0
//     co_await waitRealSeconds(0.5f);     // real time
//     auto ready = [this] { return loaded_; };
//     co_await waitUntil(ready);          // tested once per frame
//     co_await nextFrame();
//   }
//
// g++ 12 destroys a capturing lambda written inside a co_await expression
// twice: name the lambda on its own line first, as above. Do not write
// coroutine lambdas with captures, and do not keep reference parameters across
// a suspension; member functions of the owner are the safe form.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/coroutine.h"
#include "engine/core/math.h"

namespace engine {

using SequenceId = uint64_t;

// What a suspended sequence is waiting for.
struct SequenceWait {
  enum class Kind { None, GameSeconds, RealSeconds, Condition, Frame };
  Kind kind = Kind::None;
  double seconds = 0;              // duration, turned into a deadline when it suspends
  std::function<bool()> condition;
};

class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    Sequence get_return_object() { return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to the scheduler.
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// The awaitable behind every wait: it records what to wait for in the promise.
struct SequenceAwait {
  SequenceWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

inline SequenceAwait waitSeconds(float seconds) {
  return {{SequenceWait::Kind::GameSeconds, seconds, {}}};
}
inline SequenceAwait waitRealSeconds(float seconds) {
  return {{SequenceWait::Kind::RealSeconds, seconds, {}}};
}
inline SequenceAwait waitUntil(std::function<bool()> condition) {
  return {{SequenceWait::Kind::Condition, 0, std::move(condition)}};
}
inline SequenceAwait nextFrame() { return {{SequenceWait::Kind::Frame, 0, {}}}; }

}  // namespace engine
