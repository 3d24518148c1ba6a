/*
 * Plays tweens and callbacks from one sorted list along a shared timeline. Building methods add
 * entries until the first renderAt() seals the list. From then on renderAt() turns local time into
 * a play and a time within it, steps there from where the timeline stands (play_, playTime_), and
 * has warp() map play time to a timeline position. seek() renders the children and fires the
 * callbacks on the way, with each entry's done flag telling what has already landed or fired in
 * this play.
 */
#include "engine/tween/tween_timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

// A large jump over many short plays skips the middle ones instead of
// replaying each.
constexpr int kMaxPlaysPerRender = 1000;

}  // namespace

TimelineTween::TimelineTween() { ease = Ease::Linear; }

bool TimelineTween::canBuild(const char* what) const {
  if (!sealed_) return true;
  log::warn("tween sequence: %s after the sequence started is ignored", what);
  return false;
}

void TimelineTween::place(double at, std::unique_ptr<TweenState> tween) {
  if (!tween) return;
  if (tween->loops == kInfinite) {
    log::warn("tween sequence: a tween with endless loops inside a sequence plays once");
    tween->loops = 1;
  }
  tween->parent = this;
  Entry e;
  e.at = std::max(0.0, at);
  e.tween = std::move(tween);
  lastStart_ = e.at;
  // The child's span is read here, delay and loops included, so later changes to them do not move
  // cursor_. After an appended 2 s tween, a joined 3 s one also starts at 0 and cursor_ becomes 3,
  // where the next append goes.
  cursor_ = std::max(cursor_, e.at + e.tween->span());
  entries_.push_back(std::move(e));
}

void TimelineTween::append(std::unique_ptr<TweenState> tween) {
  if (canBuild("append")) place(cursor_, std::move(tween));
}

void TimelineTween::join(std::unique_ptr<TweenState> tween) {
  if (!canBuild("join")) return;
  double at = lastStart_;
  double end = cursor_;
  place(at, std::move(tween));
  cursor_ = std::max(end, cursor_);
}

void TimelineTween::insert(double at, std::unique_ptr<TweenState> tween) {
  if (!canBuild("insert")) return;
  // An insert does not move where append and join place next.
  double keepLast = lastStart_;
  double end = cursor_;
  place(at, std::move(tween));
  lastStart_ = keepLast;
  cursor_ = std::max(end, cursor_);
}

void TimelineTween::appendInterval(double seconds) {
  if (canBuild("appendInterval") && seconds > 0) cursor_ += seconds;
}

void TimelineTween::appendCallback(std::function<void()> callback) { insertCallback(cursor_, std::move(callback)); }

void TimelineTween::insertCallback(double at, std::function<void()> callback) {
  if (!canBuild("a callback") || !callback) return;
  Entry e;
  e.at = std::max(0.0, at);
  e.callback = std::move(callback);
  cursor_ = std::max(cursor_, e.at);
  entries_.push_back(std::move(e));
}

double TimelineTween::cycleDuration() const { return sealed_ ? duration_ : cursor_; }

void TimelineTween::seal() {
  if (sealed_) return;
  sealed_ = true;
  duration_ = cursor_;
  // Stable: entries at one time keep the order they were added in.
  std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.at < b.at; });
}

bool TimelineTween::targetsAlive() const {
  if (!TweenState::targetsAlive()) return false;
  for (const Entry& e : entries_)
    if (e.tween && !e.tween->targetsAlive()) return false;
  return true;
}

bool TimelineTween::anyTween(const std::function<bool(const TweenState&)>& match) const {
  if (match(*this)) return true;
  for (const Entry& e : entries_)
    if (e.tween && e.tween->anyTween(match)) return true;
  return false;
}

bool TimelineTween::contains(const TweenState* tween) const {
  for (const Entry& e : entries_) {
    if (e.tween.get() == tween) return true;
    if (auto* inner = dynamic_cast<const TimelineTween*>(e.tween.get()); inner && inner->contains(tween)) return true;
  }
  return false;
}

float TimelineTween::playShift(int play) const {
  return (loopType == LoopType::Incremental ? static_cast<float>(play) : 0.0f) + shift_ * playsPerRun();
}

double TimelineTween::warp(double time, int play) const {
  if (duration_ <= 0) return 0;
  double x = time / duration_;
  // Mirrored before easing, so a backward play retraces the forward one. With a 4 s play and
  // linear ease, 1 s into play 1 gives x = 0.25, mirrored to 0.75, which is position 3. The clamp
  // below holds an overshooting ease within the timeline.
  if (loopType == LoopType::Yoyo && play % 2 == 1) x = 1 - x;
  double s = evaluateEase(ease, static_cast<float>(x)) * duration_;
  return std::clamp(s, 0.0, duration_);
}

void TimelineTween::renderAt(double t, float shift) {
  seal();
  double active = t - delay;
  if (active < 0) {
    if (!started) return;
    active = 0;
  }
  shift_ = shift;
  startIfNeeded();

  Position target = locate(active);
  if (duration_ <= 0) {
    // Only zero-length tweens and callbacks: one pass, once.
    if (!zeroPassDone_) {
      zeroPassDone_ = true;
      seek(0, 0, playShift(0), true);
    }
    if (onUpdate) onUpdate();
    return;
  }
  if (target.play - play_ > kMaxPlaysPerRender) {
    play_ = target.play - 1;
    playTime_ = duration_;
  }
  // Each play is finished before the next is entered, so that its remaining callbacks and landings
  // still happen. With 1 s plays, going from play 0 at 0.8 to play 2 at 0.3 moves 0.8 to 1, 0 to
  // 1, then 0 to 0.3, with a single onUpdate at the end.
  while (play_ < target.play) {
    moveWithinPlay(playTime_, duration_);
    ++play_;
    playTime_ = 0;
    enterPlay(true);
  }
  while (play_ > target.play) {
    moveWithinPlay(playTime_, 0);
    --play_;
    playTime_ = duration_;
    enterPlay(false);
  }
  moveWithinPlay(playTime_, target.time);
  playTime_ = target.time;
  if (onUpdate) onUpdate();
}

void TimelineTween::moveWithinPlay(double from, double to) {
  // Firing follows play time, not the timeline's direction: a yoyo's backward play has s1 below s0
  // and still fires, while a rewind by a parent is silent.
  seek(warp(from, play_), warp(to, play_), playShift(play_), to >= from);
}

void TimelineTween::enterPlay(bool forward) {
  // Callbacks fire once per play. A yoyo turns round where it stands, so the
  // callbacks at the turning point have just fired and stay fired.
  bool backwardPlay = loopType == LoopType::Yoyo && play_ % 2 == 1;
  // In a 2 s yoyo with callbacks at 0, 1 and 2, play 0 fires all three, play 1 fires those at 1
  // and 0, and play 2 those at 1 and 2.
  for (Entry& e : entries_) {
    if (!e.callback) continue;
    if (!forward) {
      e.done = true;
    } else if (loopType == LoopType::Yoyo) {
      e.done = backwardPlay ? e.at >= duration_ : e.at <= 0;
    } else {
      e.done = false;
    }
  }
  if (loopType == LoopType::Yoyo) return;  // the timeline turns round where it stands
  // Restart and incremental jump back to the start (forward) or to the end of
  // the previous play (backward), silently.
  if (forward) {
    seek(duration_, 0, playShift(play_), false);
  } else {
    seek(0, duration_, playShift(play_), false);
  }
}

void TimelineTween::seek(double s0, double s1, float shift, bool fire) {
  if (s1 >= s0) {
    for (Entry& e : entries_) {
      if (e.at > s1) break;
      if (e.callback) {
        if (fire && !e.done) {
          e.done = true;
          e.callback();
        }
        continue;
      }
      // A landed tween is left alone, so it does not overwrite a later tween of the same property.
      if (e.done) continue;
      double span = e.tween->span();
      double local = s1 - e.at + kTimeEpsilon >= span ? span : s1 - e.at;
      e.tween->renderAt(local, shift);
      if (local >= span) {
        e.done = true;
        if (fire && e.tween->onComplete) e.tween->onComplete();
      }
    }
    return;
  }
  // Walked from the end so that the earliest tween writes last. If one tween moved x from 0 to 5
  // and the next from 5 to 9, rewinding both sets 5, then 0; the other order would leave 5.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    Entry& e = *it;
    if (e.at > s0) continue;
    if (e.callback) {
      if (fire && !e.done && e.at >= s1) {
        e.done = true;
        e.callback();
      }
      continue;
    }
    if (!e.tween->started) continue;
    double span = e.tween->span();
    if (e.at + span < s1) continue;  // wholly before: stays at its end
    // Negative: the tween is shown as it was before it began.
    double local = std::min(s1 - e.at, span);
    e.tween->renderAt(local, shift);
    // Cleared when the tween is taken back from its end, so that a forward move renders it again.
    e.done = local >= span;
  }
}

}  // namespace engine
