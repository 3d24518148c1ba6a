// The numbers behind the advert manager's decisions: how long to wait after a
// failed load or show, and how much interstitial pressure a stage needs.
#pragma once
#include <cstdint>

namespace AdvertRules {

// The longest wait is 2^6 s: a failing advert network is asked again every
// minute or so, never faster and never slower.
inline constexpr int32_t kMaxRetryExponent = 6;

// Seconds of game time before the next attempt after `failures` consecutive
// failures: 2^min(6, failures), so 1, 2, 4, ... 64, 64 (0 failures: 1 s).
float RetryDelay(int32_t failures);

// The pressure a level end must reach at `stage` before an interstitial shows,
// by the stage bands of StaticData::AdLevels.
float ShowThreshold(int32_t stage);

}  // namespace AdvertRules
