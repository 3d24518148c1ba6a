// Wall-clock frame times of a run, summarised as the headless runner prints them.
#pragma once

#include <string>
#include <vector>

namespace app {

class FrameStats {
 public:
  void add(double seconds) { samples_.push_back(seconds); }
  size_t count() const { return samples_.size(); }
  // The q-quantile (0 to 1) of the samples, nearest rank; 0 with no samples.
  double quantile(double q) const;
  double max() const;

 private:
  std::vector<double> samples_;
};

}  // namespace app
