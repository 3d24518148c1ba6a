// A scene with a tween system, stepped by hand.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"

class TweenTest : public ::testing::Test {
 protected:
  // Frames of `dt` seconds each.
  void run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) scene.step(dt);
  }

  engine::Scene scene;
  engine::TweenSystem* tweens = scene.addSystem<engine::TweenSystem>();
};
