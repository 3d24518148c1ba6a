/*
 * Keeps a scene's top-level tweens in two lists and moves the running ones on once per frame. A
 * new tween enters pending_ through add(), moves to active_ in the first advance() of a later
 * frame, and is rendered there until it reaches its span or is stopped. Ending a tween only sets
 * its finished and removed flags; advance() frees it in the sweep after its walk, so callbacks can
 * stop tweens while the list is being read.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {
TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::of(Scene& scene) { return scene.system<TweenSystem>(); }

void TweenSystem::advanceTweens(Scene& scene) { advance(scene.time()); }

TweenState* TweenSystem::add(std::unique_ptr<TweenState> tween, uint64_t frame) {
  TweenState* raw = tween.get();
  raw->system = this;
  raw->createdFrame = frame;
  pending_.push_back(std::move(tween));
  return raw;
}

std::unique_ptr<TweenState> TweenSystem::take(TweenState* tween) {
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
    if (it->get() != tween) continue;
    if (tween->started || tween->finished) return nullptr;
    std::unique_ptr<TweenState> owned = std::move(*it);
    // base() of a reverse iterator lies one past its element, so next(it).base() is the forward
    // iterator to the element itself.
    pending_.erase(std::next(it).base());
    return owned;
  }
  return nullptr;
}

void TweenSystem::advance(const Time& time) {
  // Tweens stamped with this frame are packed to the front and stay. At frame 8, stamps 7, 8, 7
  // send the first and third to active_ and move the second to index 0.
  if (!pending_.empty()) {
    size_t keep = 0;
    for (auto& t : pending_) {
      if (t->createdFrame < time.frame) {
        active_.push_back(std::move(t));
      } else {
        pending_[keep++] = std::move(t);
      }
    }
    pending_.resize(keep);
  }

  // Callbacks may make tweens (they go to pending_) and kill them (they are
  // marked): the list itself does not change during the walk.
  for (size_t i = 0, n = active_.size(); i < n; ++i) {
    TweenState& t = *active_[i];
    if (t.removed || t.paused) continue;
    if (!t.targetsAlive()) {
      t.finished = t.removed = true;
      continue;
    }
    float dt = t.realTime ? time.realDelta : time.delta;
    // Written this way round so that a NaN step is skipped as well as a zero one.
    if (!(dt > 0)) continue;
    t.elapsed += dt;
    double span = t.span();
    // With a delay of 0.5 and two plays of 1 s the span is 2.5: at 2.4999995 the tween counts as
    // done and is rendered at exactly 2.5. An infinite span is never reached.
    bool done = t.elapsed + TweenState::kTimeEpsilon >= span;
    t.renderAt(done ? span : t.elapsed, 0);
    if (done && !t.finished) finish(t);
  }

  auto gone = [](const std::unique_ptr<TweenState>& t) { return t->removed; };
  std::erase_if(active_, gone);
  std::erase_if(pending_, gone);
}

void TweenSystem::finish(TweenState& t) {
  // Marked before the callbacks run, so that a stop() on this tween from within them returns at
  // once.
  t.finished = true;
  t.removed = true;
  if (t.onComplete) t.onComplete();
  if (t.onKill) t.onKill();
}

void TweenSystem::stop(TweenState& t, bool complete) {
  if (t.finished) return;
  if (t.parent) {
    log::warn("a tween inside a sequence cannot be stopped on its own: stop the sequence");
    return;
  }
  if (!t.targetsAlive()) {
    t.finished = t.removed = true;
    return;
  }
  if (complete) {
    // Without this an endless tween would have an infinite span to land on.
    t.endLoopsAfterCurrentPlay();
    t.elapsed = t.span();
    t.renderAt(t.elapsed, 0);
    if (t.finished) return;  // an onUpdate stopped it meanwhile
    t.finished = true;
    t.removed = true;
    if (t.onComplete) t.onComplete();
  }
  t.finished = true;
  t.removed = true;
  if (t.onKill) t.onKill();
}

template <class Match>
int TweenSystem::killMatching(Match match, bool complete) {
  // Collected first: a callback run by one stop may make or kill others.
  std::vector<Handle<TweenState>> hits;
  for (auto* list : {&active_, &pending_})
    for (auto& t : *list)
      if (!t->finished && t->anyTween(match)) hits.emplace_back(t.get());
  int count = 0;
  for (auto& h : hits)
    if (TweenState* t = h.get(); t && !t->finished) {
      stop(*t, complete);
      ++count;
    }
  return count;
}

int TweenSystem::kill(ObjectId target, bool complete) {
  if (!target) return 0;
  return killMatching([target](const TweenState& t) { return t.target == target; }, complete);
}

int TweenSystem::kill(const Node& node, bool complete) {
  // The address alone is not enough: a new node may be built where a destroyed one stood.
  return killMatching(
      [&node](const TweenState& t) { return t.targetNode == &node && Tracked::alive(t.target); }, complete);
}

int TweenSystem::killInSubtree(const Node& root, bool complete) {
  return killMatching(
      [&root](const TweenState& t) {
        // targetNode may be followed only while the target lives, so alive() comes before
        // isDescendantOf().
        return t.targetNode && Tracked::alive(t.target) &&
               (t.targetNode == &root || t.targetNode->isDescendantOf(&root));
      },
      complete);
}

int TweenSystem::killAll(bool complete) {
  return killMatching([](const TweenState&) { return true; }, complete);
}

size_t TweenSystem::activeCount() const {
  size_t n = 0;
  for (auto* list : {&active_, &pending_})
    for (auto& t : *list)
      if (!t->finished) ++n;
  return n;
}

}  // namespace engine
