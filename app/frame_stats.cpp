/*
 * Adding a sample raises one bin's count and updates the exact extremes; a quantile adds up the
 * bins from the lowest until they reach the wanted rank.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

const double kLogRatio = std::log(1.01);

}  // namespace

void FrameStats::add(double seconds) {
  if (!std::isfinite(seconds)) return;
  seconds = std::max(seconds, 0.0);
  // For 1e-5 s, ln(100) / ln(1.01) is about 462.8, so bin 462. Zero skips the logarithm.
  double position = seconds > kLowest ? std::log(seconds / kLowest) / kLogRatio : 0;
  auto bin = static_cast<size_t>(std::min(position, static_cast<double>(kBins - 1)));
  ++bins_[bin];
  min_ = count_ ? std::min(min_, seconds) : seconds;
  max_ = count_ ? std::max(max_, seconds) : seconds;
  ++count_;
}

double FrameStats::quantile(double q) const {
  if (count_ == 0) return 0;
  // With 10 samples, q 0.95 gives ceil(9.5) = 10, the maximum.
  auto rank = static_cast<size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(count_)));
  if (rank <= 1) return min_;  // the ends are kept exactly
  if (rank >= count_) return max_;
  size_t seen = 0;
  for (size_t bin = 0; bin < kBins; ++bin) {
    seen += bins_[bin];
    if (seen < rank) continue;
    // The bin's middle on the log scale, never outside what was seen.
    double middle = kLowest * std::exp((static_cast<double>(bin) + 0.5) * kLogRatio);
    return std::clamp(middle, min_, max_);
  }
  return max_;
}

}  // namespace app
