// Frame time as the scene sees it. Game time is real time times the time scale;
// a time scale of 0 (an advert on screen) stops physics ticks, game-time waits
// and game-time tweens while real-time ones go on.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
  static constexpr float kFixedStep = 0.02f;
  static constexpr float kDefaultMaxFrame = 0.1f;

  // Seconds of game time this frame; inside a physics tick, the fixed step.
  float delta = 0;
  // Seconds of real time this frame (capped like delta).
  float realDelta = 0;
  float timeScale = 1;
  float fixedStep = kFixedStep;
  // A long frame (a hitch, a debugger stop) counts as this long, so that it
  // cannot run dozens of physics steps.
  float maxFrame = kDefaultMaxFrame;
  double gameTime = 0;  // seconds of game time since the scene started
  double realTime = 0;  // seconds of real time since the scene started
  uint64_t frame = 0;   // number of the current frame, from 1; 0 before the first
  bool inFixedStep = false;
};

}  // namespace engine
