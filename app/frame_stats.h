// Wall-clock frame times of a run, summarised as the headless runner prints
// them. A fixed histogram of logarithmic bins (1 % wide, 100 ns to 100 s)
// holds them, so an hour-long window run costs what a second does; quantiles
// come out to within half a bin, the maximum exactly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace app {

class FrameStats {
 public:
  void add(double seconds);
  size_t count() const { return count_; }
  // The q-quantile (0 to 1) of the samples, nearest rank; 0 with no samples.
  double quantile(double q) const;
  double max() const { return count_ ? max_ : 0; }

 private:
  static constexpr double kLowest = 1e-7;  // seconds at the bottom of the first bin
  static constexpr double kBinRatio = 1.01;
  static constexpr size_t kBins = 2084;  // up to 100 s

  std::array<uint32_t, kBins> bins_{};
  size_t count_ = 0;
  double min_ = 0;
  double max_ = 0;
};

}  // namespace app
