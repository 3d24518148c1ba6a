#include "engine/anim/anim_registry.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/primitive_mesh.h"
#include "engine/assets/component_registry.h"

namespace engine {

void registerAnimModule() {
  ComponentRegistry::global().add<Animator>("Animator");
  ComponentRegistry::global().add<PrimitiveMesh>("PrimitiveMesh");
  // Loading nothing still links the loaders' registrations in.
  (void)&loadAnimationClip;
  (void)&loadAnimatorController;
}

}  // namespace engine
