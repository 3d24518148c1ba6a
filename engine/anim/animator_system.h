// Runs every enabled Animator in the frame's animation step (after late
// ticks, before rendering): transitions, sampling, then the IK pass. Animators
// sign themselves in when enabled and out when disabled (those enabled before
// the system was added are found on its first frame); changes made while the
// list is walked are applied after the walk.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene.h"

namespace engine {

class Animator;

class AnimatorSystem : public SceneSystem {
 public:
  void animate(Scene& scene) override;

  void add(Animator* animator);
  void remove(Animator* animator);
  size_t animatorCount() const;

 private:
  std::vector<Handle<Animator>> animators_;  // null entries are removed after a walk
  bool walking_ = false;
  bool holes_ = false;
  bool scanned_ = false;  // the scene has been searched for earlier animators
};

}  // namespace engine
