/*
 * Holds handles to animators and advances the active ones once per animate call. While the list is
 * walked, remove only empties a slot, so the indices of the others stay put. Empty slots are
 * erased after the walk, or at once when remove is called outside one.
 */
#include "engine/anim/animator_system.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace engine {

void AnimatorSystem::add(Animator* animator) {
  for (const auto& a : animators_)
    if (a == animator) return;
  animators_.emplace_back(animator);
}

void AnimatorSystem::remove(Animator* animator) {
  for (auto& a : animators_)
    if (a == animator) {
      a.reset();
      holes_ = true;
    }
  if (!walking_) {
    std::erase_if(animators_, [](const Handle<Animator>& a) { return !a; });
    holes_ = false;
  }
}

size_t AnimatorSystem::animatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](const auto& a) { return bool(a); }));
}

void AnimatorSystem::animate(Scene& scene) {
  if (!scanned_) {
    // Animators enabled before this system was added sign in now.
    scanned_ = true;
    for (const auto& root : scene.roots())
      for (Animator* a : root->getComponentsInChildren<Animator>())
        if (a->isActiveAndEnabled()) add(a);
  }
  walking_ = true;
  // Animators added during the walk start next frame.
  const size_t count = animators_.size();
  // An add during the walk can reallocate the vector, so the loop uses an index and a count fixed
  // beforehand instead of iterators.
  for (size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i].get();
    if (!a) {
      holes_ = true;
      continue;
    }
    if (!a->isActiveAndEnabled()) continue;
    a->advance(a->unscaledTime ? scene.time().realDelta : scene.time().delta);
  }
  walking_ = false;
  if (holes_) {
    std::erase_if(animators_, [](const Handle<Animator>& a) { return !a; });
    holes_ = false;
  }
}

}  // namespace engine
