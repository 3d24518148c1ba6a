/*
 * Computes easing curves as pure functions of progress, with no state between calls. evaluateEase
 * settles the two end points itself and then picks a formula by enum value. The power curves share
 * small helpers, and all three bounce curves are built from the one outBounce shape by flipping
 * and halving. easeName looks names up in a table that relies on the order of the enum.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/core/math.h"

namespace engine {
namespace {

// Sets how far the back curves overshoot: InBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Angle per unit of 10t, making one sine wave last 0.3 of the tween. The in-out version below
// works on 20t, so its wave lasts 0.225.
constexpr float kElastic = 2 * kPi / 3;
constexpr float kElasticInOut = 2 * kPi / 4.5f;

// Four parabolas of equal steepness, each shifted to its own low point. Since n equals d squared,
// the first reaches 1 at t = 1/d; the second starts there at 0.25 + 0.75 = 1, so the pieces join
// without a jump.
float outBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Plain repeated multiplication for whole n of at least 1.
float power(float t, int n) {
  float r = t;
  for (int i = 1; i < n; ++i) r *= t;
  return r;
}

float in(float t, int n) { return power(t, n); }
float out(float t, int n) { return 1 - power(1 - t, n); }
// Two half-size copies that meet at 0.5. For n = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float inOut(float t, int n) {
  return t < 0.5f ? power(2 * t, n) / 2 : 1 - power(-2 * t + 2, n) / 2;
}

}  // namespace

// The lower test is written as a negation so that NaN also gives 0. The end tests matter because
// some formulas miss their ends: InExpo at 0 would give 2^-10, about 0.001.
float evaluateEase(Ease ease, float t) {
  // The end points are exact for every curve; formulas only run in between.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return in(t, 2);
    case Ease::OutQuad: return out(t, 2);
    case Ease::InOutQuad: return inOut(t, 2);
    case Ease::InCubic: return in(t, 3);
    case Ease::OutCubic: return out(t, 3);
    case Ease::InOutCubic: return inOut(t, 3);
    case Ease::InQuart: return in(t, 4);
    case Ease::OutQuart: return out(t, 4);
    case Ease::InOutQuart: return inOut(t, 4);
    case Ease::InQuint: return in(t, 5);
    case Ease::OutQuint: return out(t, 5);
    case Ease::InOutQuint: return inOut(t, 5);
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    // InBack mirrored, with u running from -1 to 0. At t = 0.5 the result is about 1.088, already
    // past the end value.
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
      }
      float u = 2 * t - 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
    // The 0.75 offset turns the sine to -1 at t = 0, so the curve starts from 0.
    case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                      : std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut) / 2 + 1;
    case Ease::InBounce: return 1 - outBounce(1 - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum, which then eases linearly.
  return t;
}

const char* easeName(Ease ease) {
  // Indexed by enum value, so the order must match Ease. A curve added to the enum but not here
  // shifts the later names and leaves a null pointer at the end.
  static constexpr const char* kNames[kEaseCount] = {
      "Linear",
      "InSine", "OutSine", "InOutSine",
      "InQuad", "OutQuad", "InOutQuad",
      "InCubic", "OutCubic", "InOutCubic",
      "InQuart", "OutQuart", "InOutQuart",
      "InQuint", "OutQuint", "InOutQuint",
      "InExpo", "OutExpo", "InOutExpo",
      "InCirc", "OutCirc", "InOutCirc",
      "InBack", "OutBack", "InOutBack",
      "InElastic", "OutElastic", "InOutElastic",
      "InBounce", "OutBounce", "InOutBounce",
  };
  size_t i = static_cast<size_t>(ease);
  return i < kEaseCount ? kNames[i] : "Unknown";
}

}  // namespace engine
