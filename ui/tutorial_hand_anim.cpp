/*
 * Plays the gesture from a single clock, curTime. onUpdate advances and wraps it, and Show turns
 * it into position, scale and alpha. IsPressed, DragProgress and DragOffset are worked out from
 * the same clock, so what they answer matches the hand as last drawn.
 */
#include "ui/tutorial_hand_anim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/ui/ui_image.h"

namespace {
float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
// The eased share of a phase that has passed; the floor on length keeps a phase set to 0 seconds
// from dividing by zero.
float Share(float t, float length) { return SmoothStep(t / std::max(length, 1e-3f)); }
}  // namespace

engine::UiImage* TutorialHandAnim::Image() const { return node().getComponent<engine::UiImage>(); }

void TutorialHandAnim::PlayDrag(engine::Vec2 from, engine::Vec2 via, engine::Vec2 to) {
  SetPoints(from, via, to);
  isTaps = false;
  isPlaying = true;
  curTime = 0;
  node().setActive(true);
  // Applies the pose for time 0 at once; otherwise the hand would keep the last gesture's pose
  // until its next update.
  Show();
}

void TutorialHandAnim::PlayTaps(engine::Vec2 at) {
  SetPoints(at, at, at);
  isTaps = true;
  isPlaying = true;
  curTime = 0;
  node().setActive(true);
  Show();
}

void TutorialHandAnim::SetPoints(engine::Vec2 from, engine::Vec2 via, engine::Vec2 to) {
  fromPos = from;
  viaPos = via;
  toPos = to;
}

void TutorialHandAnim::Stop() {
  isPlaying = false;
  curTime = 0;
  node().setActive(false);
}

float TutorialHandAnim::CycleTime() const {
  if (isTaps) return tapTime;
  // With the default times this is 0.3 + 0.2 + 1.8 + 0.2 + 0.3 + 0.6 = 3.4 seconds.
  return appearTime + pressTime + moveTime * 2 + releaseTime + fadeTime + restTime;
}

bool TutorialHandAnim::IsPressed() const {
  if (!isPlaying) return false;
  if (isTaps) return curTime < tapTime * 0.5f;
  // The finger counts as down from the middle of the press to the middle of the release: 0.4 s to
  // 2.4 s with the default times.
  float down = appearTime + pressTime * 0.5f;
  float up = appearTime + pressTime + moveTime * 2 + releaseTime * 0.5f;
  return curTime >= down && curTime < up;
}

float TutorialHandAnim::DragProgress() const {
  if (!isPlaying || isTaps) return 0;
  // Negative until the move starts, which SmoothStep clamps to 0; past 2 once it is over, so
  // progress stays 1 through release, fade and rest.
  float t = (curTime - appearTime - pressTime) / std::max(moveTime, 1e-3f);
  // Each leg eases in and out on its own: the finger pauses at `via`.
  if (t <= 1) return 0.5f * SmoothStep(t);
  return 0.5f + 0.5f * SmoothStep(t - 1);
}

engine::Vec2 TutorialHandAnim::DragOffset() const {
  float k = DragProgress();
  // Maps each half of the progress onto one leg: 0.25 is halfway to `via`, 0.75 halfway from there
  // to `to`.
  engine::Vec2 at = k <= 0.5f ? fromPos + (viaPos - fromPos) * (k * 2) : viaPos + (toPos - viaPos) * (k * 2 - 1);
  return at - fromPos;
}

void TutorialHandAnim::onUpdate() {
  if (!isPlaying) return;
  curTime += time().delta;
  float cycle = CycleTime();
  // Carries the overshoot into the next cycle, so 3.45 s of a 3.4 s cycle goes on at 0.05. The
  // test on cycle matters because fmod by 0 gives NaN.
  if (cycle > 0 && curTime >= cycle) curTime = std::fmod(curTime, cycle);
  Show();
}

void TutorialHandAnim::Show() {
  float alpha = 1;
  float press = 0;  // 0 up, 1 down
  if (isTaps) {
    float t = curTime / std::max(tapTime, 1e-3f);
    // The finger is fully down after a quarter of tapTime, stays so until half, and is up again at
    // three quarters; the last quarter separates the taps.
    press = t < 0.5f ? SmoothStep(t * 4) : 1 - SmoothStep((t - 0.5f) * 4);
  } else {
    float pressAt = appearTime, moveAt = pressAt + pressTime, releaseAt = moveAt + moveTime * 2;
    float fadeAt = releaseAt + releaseTime, restAt = fadeAt + fadeTime;
    float t = curTime;
    if (t < pressAt) alpha = Share(t, appearTime);
    else if (t < moveAt) press = Share(t - pressAt, pressTime);
    else if (t < releaseAt) press = 1;
    else if (t < fadeAt) press = 1 - Share(t - releaseAt, releaseTime);
    else if (t < restAt) alpha = 1 - Share(t - fadeAt, fadeTime);
    else alpha = 0;
  }
  float scale = 1 + (pressedScale - 1) * press;
  // For taps DragOffset is zero, so the hand stays at fromPos.
  engine::Vec2 at = fromPos + DragOffset();
  node().setPosition({at.x, at.y, 0});
  node().setLocalScale({scale, scale, 1});
  if (engine::UiImage* image = Image()) image->color.a = alpha;
}
