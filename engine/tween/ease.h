// Easing curves (Robert Penner's set) mapping a tween's progress in [0, 1] to
// how far along its value is. Every curve gives exactly 0 at 0 and exactly 1
// at 1, so a tween lands on its end value; back and elastic overshoot between.
#pragma once

#include <cstddef>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr size_t kEaseCount = static_cast<size_t>(Ease::InOutBounce) + 1;
// What tweens use unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for `t`; t is clamped to [0, 1].
float evaluateEase(Ease ease, float t);
// "OutQuad" and so on, for logs and tables.
const char* easeName(Ease ease);

}  // namespace engine
