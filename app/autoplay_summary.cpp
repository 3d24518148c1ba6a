// Per-mode win rates, the runner's awards and the sight share of a bot's run.
#include "app/autoplay_summary.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace app {

// The map keeps the modes in ascending order, whatever order the stages were played in.
std::string ModeWinRates(const std::vector<AutoplayReport>& reports) {
  std::map<int, std::pair<int, int>> byMode;  // mode → (won, played)
  for (const AutoplayReport& r : reports) {
    auto& [won, played] = byMode[r.mode];
    won += r.result == "win";
    ++played;
  }
  std::string out = "win rate:";
  const char* separator = " ";
  for (const auto& [mode, counts] : byMode) {
    char part[80];
    // An entry exists only once a report has been counted into it, so counts.second is at least 1
    // here. 36 won of 50 prints as 72 % (36/50).
    std::snprintf(part, sizeof part, "%smode %d %.0f %% (%d/%d)", separator, mode,
                  100.0 * counts.first / counts.second, counts.first, counts.second);
    out += part;
    separator = ", ";
  }
  if (byMode.empty()) out += " no stages";
  return out;
}

std::string SightShare(const std::vector<AutoplayReport>& reports) {
  long long frames = 0, hidden = 0;
  for (const AutoplayReport& r : reports) {
    frames += r.sightFrames;
    hidden += r.hiddenFrames;
  }
  // Without this return a run with no counted frames would divide zero by zero below.
  if (frames == 0) return "character in view: no duel frames";
  char line[96];
  std::snprintf(line, sizeof line, "character in view: %.1f %% of %lld duel frames", 100.0 * (frames - hidden) / frames,
                frames);
  return line;
}

// Stages with awardCount 0 are left out, so they pull down neither the medians nor the top share.
std::string RunnerAwards(const std::vector<AutoplayReport>& reports) {
  std::vector<const AutoplayReport*> runs;
  for (const AutoplayReport& r : reports)
    if (r.awardCount > 0) runs.push_back(&r);
  if (runs.empty()) return "runner awards: no runner stages";
  // Sorts runs anew for each key and takes index (n - 1) / 2: index 1 of 4, index 2 of 5. The
  // result points into reports, so the next sort does not disturb it.
  auto middle = [&runs](auto key) {
    std::sort(runs.begin(), runs.end(), [&key](const AutoplayReport* a, const AutoplayReport* b) { return key(*a) < key(*b); });
    return runs[(runs.size() - 1) / 2];
  };
  long top = std::count_if(runs.begin(), runs.end(), [](const AutoplayReport* r) { return r->awardReached == r->awardCount; });
  const AutoplayReport* award = middle([](const AutoplayReport& r) { return r.awardReached; });
  // This may be a different stage from the median award's, so each figure is printed with its own
  // stage's maximum.
  const AutoplayReport* power = middle([](const AutoplayReport& r) { return r.launchPower; });
  char line[160];
  std::snprintf(line, sizeof line, "runner awards: median award %d/%d (x%.1f), median power %.0f/%.0f, top award %.0f %% (%ld/%zu)",
                award->awardReached, award->awardCount, award->multiplier, power->launchPower, power->topPower,
                100.0 * static_cast<double>(top) / static_cast<double>(runs.size()), top, runs.size());
  return line;
}

}  // namespace app
