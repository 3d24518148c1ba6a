/*
 * Counts delta rather than realDelta; a deleteTime of 0 or less removes the object on its first
 * update.
 */
#include "ui/time_delete_anim.h"

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/scene.h"

void TimeDeleteAnim::onUpdate() {
  curTime += time().delta;
  if (deleteTime <= curTime) scene().destroy(&node());
}
