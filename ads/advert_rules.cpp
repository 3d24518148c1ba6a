/*
 * Turns a failure count into a wait and a stage into a pressure threshold, without keeping state.
 */
#include "ads/advert_rules.h"

#include <algorithm>
#include <cmath>

#include "data/static_data.h"

namespace AdvertRules {

float RetryDelay(int32_t failures) {
  // A count of 5 gives 32 s, 9 is clamped to 6 and gives 64 s, and a negative count gives 1 s.
  int32_t exponent = std::clamp(failures, 0, kMaxRetryExponent);
  return std::ldexp(1.0f, exponent);
}

float ShowThreshold(int32_t stage) {
  const auto& levels = StaticData::AdLevels;
  const auto& odds = StaticData::AdLevelsShowOdds;
  // Bounds are exclusive: a stage equal to levels[0] is already in the second band.
  if (stage < levels[0]) return static_cast<float>(odds[0]);
  if (stage < levels[1]) return static_cast<float>(odds[1]);
  return static_cast<float>(odds[2]);
}

}  // namespace AdvertRules
