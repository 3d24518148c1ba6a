/*
 * Sums frame deltas and destroys the node once they reach dieTime.
 */
#include "ui/cube_die_anim.h"

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/scene.h"

void Cube_DieAnim::onUpdate() {
  time += engine::Component::time().delta;
  if (dieTime <= time) scene().destroy(&node());
}
