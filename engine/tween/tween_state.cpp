/*
 * Works out where a tween stands in time and draws it there. Delay, loop count and loop type turn
 * an elapsed time into a play number and a time within that play. PropertyTween::renderAt then
 * eases that progress and passes it to its track, together with the number of plays to shift by.
 */
#include "engine/tween/tween_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/node.h"

namespace engine {

bool TweenState::targetsAlive() const {
  if (!target) return true;
  // Has to come before the node and component checks, which read through pointers into the target.
  if (!Tracked::alive(target)) return false;
  if (targetNode && targetNode->isMarkedForDestruction()) return false;
  return !(targetComponent && targetComponent->isMarkedForDestruction());
}

// Turns an endless tween into one that stops at the end of the play it is in. With a cycle of 2
// and 5 seconds active, floor(2.5) + 1 gives 3 plays, ending at 6. The cap keeps the cast within
// int.
void TweenState::endLoopsAfterCurrentPlay() {
  if (loops != kInfinite) return;
  double cycle = cycleDuration();
  double active = elapsed - delay;
  loops = cycle > 0 && active > 0 ? static_cast<int>(std::fmin(std::floor(active / cycle) + 1, 1e9)) : 1;
}

// Net progress of a full run, in plays: an even yoyo ends where it began, so it counts 0.
float TweenState::playsPerRun() const {
  switch (loopType) {
    case LoopType::Restart: return 1;
    case LoopType::Yoyo: return playCount() % 2 == 1 ? 1.0f : 0.0f;
    case LoopType::Incremental: return static_cast<float>(playCount());
  }
  return 1;
}

TweenState::Position TweenState::locate(double active) const {
  double cycle = cycleDuration();
  if (cycle <= 0) return {0, cycle};
  // The epsilon counts a time just short of a boundary as the next play. The remainder can then be
  // slightly negative, hence the clamp.
  double plays = std::floor((active + kTimeEpsilon) / cycle);
  if (loops != kInfinite && plays >= playCount()) return {playCount() - 1, cycle};
  double time = std::clamp(active - plays * cycle, 0.0, cycle);
  return {static_cast<int>(plays), time};
}

void TweenState::startIfNeeded() {
  if (started) return;
  // Set before the callback, so a nested call from onStart does not run it twice.
  started = true;
  if (onStart) onStart();
}

PropertyTween::PropertyTween(std::unique_ptr<TweenTrack> track, float duration)
    : track_(std::move(track)), duration_(duration > 0 && std::isfinite(duration) ? duration : 0) {}

void PropertyTween::renderAt(double t, float shift) {
  double active = t - delay;
  bool before = active < 0;  // a sequence playing backward shows the start again
  if (before && !started) return;
  if (!started) {
    // The track begins on the first render past the delay, not at creation, and before onStart
    // runs.
    track_->begin();
    startIfNeeded();
  }
  float plays = shift * playsPerRun();
  float k;
  if (before) {
    k = 0;
  } else if (duration_ <= 0 || (loops != kInfinite && active + kTimeEpsilon >= duration_ * playCount())) {
    // The exact end of the last play.
    int last = playCount() - 1;
    // A yoyo with an even number of plays finishes on a backward play, so it ends at the start
    // value.
    k = loopType == LoopType::Yoyo && last % 2 == 1 ? 0.0f : 1.0f;
    if (loopType == LoopType::Incremental) plays += static_cast<float>(last);
  } else {
    Position at = locate(active);
    double progress = at.time / duration_;
    if (loopType == LoopType::Yoyo && at.play % 2 == 1) progress = 1 - progress;
    k = evaluateEase(ease, static_cast<float>(progress));
    if (loopType == LoopType::Incremental) plays += static_cast<float>(at.play);
  }
  track_->apply(k, plays);
  if (onUpdate) onUpdate();
}

}  // namespace engine
