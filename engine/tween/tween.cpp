/*
 * Carries out what tween handles ask for: stopping, pausing and filling sequences. Stopping is
 * passed to TweenSystem, while pausing only sets a flag on the state. Sequence calls go to the
 * TimelineTween behind the handle, and a child tween changes owner on the way, from the system to
 * the timeline. Calls on an empty handle do nothing, so chains keep working.
 */
#include "engine/tween/tween.h"

#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tween_timeline.h"

namespace engine {

namespace tweencontrol {

void stop(TweenState* state, bool complete) {
  if (state) TweenSystem::stop(*state, complete);
}

// A tween with a parent is refused with a warning; only one without a parent keeps its own pause
// flag.
void setPaused(TweenState* state, bool paused) {
  if (!state || state->finished) return;
  if (state->parent) {
    log::warn("a tween inside a sequence cannot be paused on its own: pause the sequence");
    return;
  }
  state->paused = paused;
}

}  // namespace tweencontrol

Tween::Tween(const TweenSequence& sequence) : TweenControl(sequence.state()) {}

// The cast gives null for a state that is not a timeline. That is what makes the static_casts in
// the methods below valid.
TweenSequence::TweenSequence(TweenState* state) : TweenControl(dynamic_cast<TimelineTween*>(state)) {}

TweenSequence& TweenSequence::put(Place place, float at, Tween tween) {
  auto* timeline = static_cast<TimelineTween*>(state());
  TweenState* child = tween.state();
  if (!timeline || !child) return *this;  // a sequence or tween that failed to make
  // Looks through the child's whole content, not just the child itself: adding a sequence that
  // already holds this one would make the two own each other.
  if (child == timeline || child->anyTween([timeline](const TweenState& t) { return &t == timeline; })) {
    log::warn("a tween sequence cannot contain itself");
    return *this;
  }
  std::unique_ptr<TweenState> owned;
  // Only the system that holds the child can hand it over, so a child of another system leaves
  // `owned` null and is rejected below.
  if (child->system == timeline->system) owned = timeline->system->take(child);
  if (!owned) {
    log::warn("tween sequence: only a fresh tween (made this frame in the same scene, not yet in a sequence) can be added");
    return *this;
  }
  switch (place) {
    case Place::Append: timeline->append(std::move(owned)); break;
    case Place::Join: timeline->join(std::move(owned)); break;
    case Place::Insert: timeline->insert(at, std::move(owned)); break;
  }
  return *this;
}

// The time is a placeholder here and in join; put() reads it only for Insert.
TweenSequence& TweenSequence::append(Tween tween) { return put(Place::Append, 0, tween); }
TweenSequence& TweenSequence::join(Tween tween) { return put(Place::Join, 0, tween); }
TweenSequence& TweenSequence::insert(float at, Tween tween) { return put(Place::Insert, at, tween); }

TweenSequence& TweenSequence::appendInterval(float seconds) {
  if (auto* timeline = static_cast<TimelineTween*>(state())) timeline->appendInterval(seconds);
  return *this;
}

TweenSequence& TweenSequence::appendCallback(std::function<void()> callback) {
  if (auto* timeline = static_cast<TimelineTween*>(state())) timeline->appendCallback(std::move(callback));
  return *this;
}

TweenSequence& TweenSequence::insertCallback(float at, std::function<void()> callback) {
  if (auto* timeline = static_cast<TimelineTween*>(state())) timeline->insertCallback(at, std::move(callback));
  return *this;
}

}  // namespace engine

