// The live state of one tween: its settings, callbacks and play position.
// Two kinds: a PropertyTween drives one track; a TimelineTween (a sequence)
// places other tweens and callbacks on a timeline of its own. The TweenSystem
// owns the top-level ones and advances them; a sequence owns its children.
//
// Time: a tween's local time t runs from 0 (created) through its delay, then
// `loops` plays of its cycle; renderAt(t) shows the tween at t. A whole
// tween's span is delay + cycle × loops (infinite with loops = -1).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "engine/core/handle.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_track.h"

namespace engine {

class Component;
class Node;
class TimelineTween;
class TweenSystem;

enum class LoopType {
  Restart,      // every play runs from start to end
  Yoyo,         // plays alternate forward and backward
  Incremental,  // every play starts where the last one ended
};

class TweenState : public Tracked {
 public:
  static constexpr int kInfinite = -1;
  // Times this close count as equal: frame times are floats summed in
  // doubles, and must not leave a tween a hair short of an end.
  static constexpr double kTimeEpsilon = 1e-6;

  ~TweenState() override = default;

  // --- settings, fixed before the tween starts ---
  double delay = 0;
  int loops = 1;  // plays; kInfinite for ever
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  bool realTime = false;  // advance on real time: goes on at time scale 0
  bool paused = false;
  std::function<void()> onStart, onUpdate, onComplete, onKill;
  // The object worked on; a destroyed target stops the tween without callbacks.
  // Marked for destruction counts as destroyed: such objects stop this frame.
  ObjectId target;
  const Node* targetNode = nullptr;            // the target's node; read only while the target lives
  const Component* targetComponent = nullptr;  // set when the target is a component

  // --- run-time state ---
  TweenSystem* system = nullptr;    // the system this tween was made in
  TimelineTween* parent = nullptr;  // set when a sequence owns this tween
  uint64_t createdFrame = 0;
  double elapsed = 0;     // top-level tweens: local time so far
  bool started = false;   // the start values have been read
  bool finished = false;  // completed or killed: callbacks are over
  bool removed = false;   // leaves the system at its next pass

  // Seconds of one play (a sequence: its whole timeline).
  virtual double cycleDuration() const = 0;
  double span() const {
    double cycle = cycleDuration();
    if (cycle <= 0) return delay;  // lands at once, whatever the loops
    if (loops == kInfinite) return std::numeric_limits<double>::infinity();
    return delay + cycle * playCount();
  }
  // Shows the tween at local time t, at most its span; below 0 (a parent
  // sequence rewinding past it) as it was before it began. `shift` counts whole
  // plays of an incremental parent that this tween is moved by.
  virtual void renderAt(double t, float shift) = 0;
  // False when the target of this tween or of any tween inside it is destroyed.
  virtual bool targetsAlive() const;
  // True when `match` holds for this tween or for any tween inside it.
  virtual bool anyTween(const std::function<bool(const TweenState&)>& match) const { return match(*this); }
  // Endless loops become "end with the play under way", so that completing
  // such a tween lands on the end of that play.
  void endLoopsAfterCurrentPlay();

 protected:
  int playCount() const { return loops < 1 ? 1 : loops; }
  // Plays an incremental parent's shift stands for: how far one whole run of
  // this tween moves its value, in units of one play.
  float playsPerRun() const;
  // Play number and position within it at active time a (after the delay).
  struct Position {
    int play = 0;
    double time = 0;  // seconds into that play
  };
  Position locate(double active) const;
  void startIfNeeded();
};

// A tween of one property through a track.
class PropertyTween final : public TweenState {
 public:
  PropertyTween(std::unique_ptr<TweenTrack> track, float duration);
  double cycleDuration() const override { return duration_; }
  void renderAt(double t, float shift) override;

 private:
  std::unique_ptr<TweenTrack> track_;
  double duration_;
};

}  // namespace engine
