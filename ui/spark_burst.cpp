/*
 * Computes each child's pose from its recorded starting pose and the burst's age, not from the
 * previous frame, so rounding does not build up and a new activation can replay the burst.
 */
#include "ui/spark_burst.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/core/time.h"

void SparkBurst::onEnable() {
  age_ = 0;
  // Recorded once only: on a later activation the children still have the displaced, shrunken pose
  // of the last burst.
  if (sparks_.empty())
    for (size_t i = 0; i < node().childCount(); ++i) {
      engine::Node* child = node().child(i);
      sparks_.push_back({child->localPosition(), child->localScale(), child->localEulerAngles()});
    }
  pose();
}

void SparkBurst::onUpdate() {
  age_ += time().delta;
  pose();
}

void SparkBurst::pose() {
  // A life of 0 or less counts as finished, which also avoids dividing by zero.
  float t = life > 0 ? std::clamp(age_ / life, 0.0f, 1.0f) : 1.0f;
  float out = 1.0f - (1.0f - t) * (1.0f - t);  // fast at first, settling at the end
  // At half life out is 0.75, so with spread 4 the sparks are at 3.25 times their starting
  // distance and at 0.75 of their size.
  float reach = 1.0f + (spread - 1.0f) * out;
  float size = 1.0f - t * t;
  // Children added or removed since the recording must not push the index past either list.
  size_t count = std::min(sparks_.size(), node().childCount());
  for (size_t i = 0; i < count; ++i) {
    engine::Node* child = node().child(i);
    const Spark& s = sparks_[i];
    child->setLocalPosition(s.position * reach);
    child->setLocalScale(s.scale * size);
    engine::Vec3 angles = s.angles;
    angles.z += spin * t * life;
    child->setLocalEulerAngles(angles);
  }
}
