/*
 * Keeps its own copy of the angles, so each update overwrites any rotation set from elsewhere.
 */
#include "ui/rotate.h"

#include "engine/core/node.h"
#include "engine/core/time.h"

void Rotate::onStart() { angle = node().eulerAngles(); }

void Rotate::onUpdate() {
  angle.y += 100.0f * time().delta;
  node().setEulerAngles(angle);
}
