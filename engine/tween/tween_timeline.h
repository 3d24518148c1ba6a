// A sequence: tweens and callbacks placed on one timeline, played as a whole
// with its own delay, loops and (time-warping) ease. The sequence owns the
// tweens put in it; they start when the timeline reaches them, so a tween
// appended after a move starts from where that move ended. Restart loops
// rewind every tween to its start; yoyo loops play the timeline backward;
// incremental loops move each tween on by its own change per play. Callbacks
// fire once per play, in the direction of play.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween_state.h"

namespace engine {

class TimelineTween final : public TweenState {
 public:
  TimelineTween();

  // --- building, before the sequence starts ---
  // At the end of the timeline so far.
  void append(std::unique_ptr<TweenState> tween);
  // At the start of the tween appended or joined last.
  void join(std::unique_ptr<TweenState> tween);
  void insert(double at, std::unique_ptr<TweenState> tween);
  void appendInterval(double seconds);
  void appendCallback(std::function<void()> callback);
  void insertCallback(double at, std::function<void()> callback);
  bool isSealed() const { return sealed_; }

  double cycleDuration() const override;
  void renderAt(double t, float shift) override;
  bool targetsAlive() const override;
  bool anyTween(const std::function<bool(const TweenState&)>& match) const override;
  bool contains(const TweenState* tween) const;

 private:
  struct Entry {
    double at = 0;
    std::unique_ptr<TweenState> tween;  // or a callback
    std::function<void()> callback;
    bool done = false;  // landed on its end (a callback: fired) in this play
  };

  bool canBuild(const char* what) const;
  void place(double at, std::unique_ptr<TweenState> tween);
  void seal();
  float playShift(int play) const;
  double warp(double time, int play) const;
  void moveWithinPlay(double from, double to);
  void enterPlay(bool forward);
  // Moves the timeline from sequence time s0 to s1 (either way); callbacks and
  // children's completions only when `fire`.
  void seek(double s0, double s1, float shift, bool fire);

  std::vector<Entry> entries_;
  double cursor_ = 0;     // end of what was appended so far
  double lastStart_ = 0;  // where join() places
  double duration_ = 0;   // one play, known once sealed
  bool sealed_ = false;
  bool zeroPassDone_ = false;
  float shift_ = 0;       // the parent's shift during this render
  int play_ = 0;          // where the timeline stands
  double playTime_ = 0;
};

}  // namespace engine
