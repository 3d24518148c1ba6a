// Handles to tweens, with the fluent settings:
//
//   tween::move(node, to, 0.5f).ease(Ease::OutBack).delay(0.2f)
//       .loops(2, LoopType::Yoyo).onComplete([this] { OnArrived(); });
//
// A handle is a checked reference: once its tween has completed or been
// killed, isActive() is false and every call on it does nothing. Settings
// (ease, delay, loops, clock, callbacks) are meant for the moment of
// creation, before the tween first advances. A tween put in a sequence
// belongs to it: control the sequence instead.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/handle.h"
#include "engine/tween/tween_state.h"

namespace engine {

class TweenSequence;

namespace tweencontrol {
void stop(TweenState* state, bool complete);
void setPaused(TweenState* state, bool paused);
}  // namespace tweencontrol

// The settings and controls shared by tweens and sequences; Self is the
// handle type, so that chains keep it.
template <class Self>
class TweenControl {
 public:
  Self& ease(Ease e) { return set([e](TweenState& s) { s.ease = e; }); }
  Self& delay(float seconds) { return set([seconds](TweenState& s) { s.delay = seconds > 0 ? seconds : 0; }); }
  // Plays in all (1 = once), or -1 for ever. A yoyo of 1 plays forward once.
  Self& loops(int count, LoopType type = LoopType::Restart) {
    return set([count, type](TweenState& s) {
      s.loops = count < 0 ? TweenState::kInfinite : count;
      s.loopType = type;
    });
  }
  // Real time goes on while the time scale is 0 (an advert is open).
  Self& useRealTime(bool real = true) { return set([real](TweenState& s) { s.realTime = real; }); }
  Self& onStart(std::function<void()> fn) { return set([&fn](TweenState& s) { s.onStart = std::move(fn); }); }
  Self& onUpdate(std::function<void()> fn) { return set([&fn](TweenState& s) { s.onUpdate = std::move(fn); }); }
  Self& onComplete(std::function<void()> fn) { return set([&fn](TweenState& s) { s.onComplete = std::move(fn); }); }
  Self& onKill(std::function<void()> fn) { return set([&fn](TweenState& s) { s.onKill = std::move(fn); }); }

  // Stops the tween; with `complete` it lands on its end and runs onComplete first.
  void kill(bool complete = false) { tweencontrol::stop(state(), complete); }
  void complete() { kill(true); }
  void pause() { tweencontrol::setPaused(state(), true); }
  void play() { tweencontrol::setPaused(state(), false); }

  // Not yet completed or killed.
  bool isActive() const {
    TweenState* s = state();
    return s && !s->finished;
  }
  bool isPlaying() const {
    TweenState* s = state();
    return s && !s->finished && !s->paused;
  }
  // The tween's state while it lives (for the tween module and tests).
  TweenState* state() const { return state_.get(); }

 protected:
  TweenControl() = default;
  explicit TweenControl(TweenState* state) : state_(state) {}

  template <class Fn>
  Self& set(Fn&& fn) {
    if (TweenState* s = state(); s && !s->finished) fn(*s);
    return static_cast<Self&>(*this);
  }

  Handle<TweenState> state_;
};

class Tween : public TweenControl<Tween> {
 public:
  Tween() = default;
  explicit Tween(TweenState* state) : TweenControl(state) {}
  Tween(const TweenSequence& sequence);  // a sequence can be nested in another
};

class TweenSequence : public TweenControl<TweenSequence> {
 public:
  TweenSequence() = default;
  explicit TweenSequence(TweenState* state);

  // The tween given must be fresh (made this frame and not yet in a sequence).
  TweenSequence& append(Tween tween);
  TweenSequence& join(Tween tween);
  TweenSequence& insert(float at, Tween tween);
  TweenSequence& appendInterval(float seconds);
  TweenSequence& appendCallback(std::function<void()> callback);
  TweenSequence& insertCallback(float at, std::function<void()> callback);

 private:
  enum class Place { Append, Join, Insert };
  TweenSequence& put(Place place, float at, Tween tween);
};

}  // namespace engine
