// Per-mode win rates of a bot's run.
#include "app/autoplay_summary.h"

#include <cstdio>
#include <map>

namespace app {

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
  if (frames == 0) return "character in view: no duel frames";
  char line[96];
  std::snprintf(line, sizeof line, "character in view: %.1f %% of %lld duel frames", 100.0 * (frames - hidden) / frames,
                frames);
  return line;
}

}  // namespace app
