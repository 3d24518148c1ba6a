/*
 * Steps a number up to its end value on the text of its own node: Init sets the step size and
 * shows the start value, and onUpdate then shows one multiple of the step after another.
 */
#include "ui/ui_text_anim.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"

void UI_TextAnim::Init(float start, float end, std::string _prefix, int32_t _animSum, int32_t _type) {
  prefix = std::move(_prefix);
  type = _type;
  animSum = _animSum;
  isAnim = false;
  animNum = 0;
  timeInterval = 0.05f;
  goldSum = end;
  // No steps would divide by zero: the end value is then shown at the first step.
  goldInterval = animSum > 0 ? static_cast<double>(end) / animSum : static_cast<double>(end);
  Show(start);
  isAnim = true;
}

std::string UI_TextAnim::Format(double value) const {
  if (type == 0) return prefix + std::to_string(static_cast<long long>(std::trunc(value)));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return prefix + buffer;
}

void UI_TextAnim::Show(double value) {
  if (auto* text = node().getComponent<engine::Text>()) text->setText(Format(value));
  else engine::log::warn("UI_TextAnim on %s: no Text to count on", node().path().c_str());
}

void UI_TextAnim::onUpdate() {
  if (!isAnim) return;
  time += scene().time().delta;
  if (time <= timeInterval) return;
  // Time beyond the interval is dropped, so a long frame gives one step and no burst.
  time = 0;
  ++animNum;
  // With end 100 and animSum 4 the steps show 25, 50, 75 and 100; the fifth shows goldSum itself,
  // free of rounding, and stops.
  if (animNum > animSum) {
    isAnim = false;
    Show(goldSum);
  } else {
    Show(goldInterval * animNum);
  }
}
