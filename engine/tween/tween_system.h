// The scene system that owns and advances every tween, once per frame at the
// tween step (after timed sequences, before late ticks).
//
// Rules the game relies on:
// - A tween first advances in the frame after the one it was made in, so a
//   tween made inside a tween callback (or anywhere during a frame) waits for
//   the next frame; its start value is read when it first advances past its delay.
// - Game-time tweens advance by the scaled frame time and stand still at time
//   scale 0; real-time tweens go on. A frame that gives a tween no time leaves
//   it untouched (a zero-duration game-time tween waits too).
// - A tween whose target (or, for a sequence, the target of any tween in it)
//   is destroyed leaves quietly: no value is written and no callback runs.
//   Deactivating the target does not stop its tweens.
// - Killing is safe anywhere, callbacks included: a killed tween is only
//   marked, and leaves the list after the walk.
// - Callbacks: onStart when the start values are read, onUpdate after each
//   advance, onComplete on landing on the end, onKill once when the tween
//   leaves for any reason but a destroyed target (after onComplete if it completed).
// - Destroying the system (the scene) drops all tweens without callbacks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/tween/tween_state.h"

namespace engine {

class TweenSystem final : public SceneSystem {
 public:
  TweenSystem() = default;
  ~TweenSystem() override;

  // The scene's tween system, or nullptr when it has none.
  static TweenSystem* of(Scene& scene);

  void advanceTweens(Scene& scene) override;
  // One frame of tweens with the scene's time (advanceTweens calls this).
  void advance(const Time& time);

  // Takes a new tween made during `frame`; it first advances in a later frame.
  TweenState* add(std::unique_ptr<TweenState> tween, uint64_t frame);
  // Hands back a tween that has not advanced yet (to put it in a sequence);
  // nullptr when it is not waiting here.
  std::unique_ptr<TweenState> take(TweenState* tween);

  // Ends one top-level tween: with `complete`, it first lands on its end
  // (endless loops: the end of the play under way) and runs onComplete.
  static void stop(TweenState& tween, bool complete);

  // Stops every tween on exactly this target, and every sequence holding
  // such a tween. Returns how many top-level tweens were stopped.
  int kill(ObjectId target, bool complete = false);
  // The same for a node and the components on it.
  int kill(const Node& node, bool complete = false);
  // The same for the node and everything below it.
  int killInSubtree(const Node& root, bool complete = false);
  int killAll(bool complete = false);

  // Tweens being advanced or waiting for their first frame.
  size_t activeCount() const;

 private:
  template <class Match>
  int killMatching(Match match, bool complete);
  void finish(TweenState& tween);

  std::vector<std::unique_ptr<TweenState>> active_;
  std::vector<std::unique_ptr<TweenState>> pending_;  // made since the last walk
};

}  // namespace engine
