// Figures over a bot's run, for its summary: how often each mode was won, so
// that the opponents' and the runner's tuning can be checked against its
// goals (a bot that never errs wins nearly every duel, an average one most;
// a perfect run up the runner's column reaches the top award, an average one the middle).
#pragma once
#include <string>
#include <vector>

#include "app/autoplay.h"

namespace app {

// "win rate: mode 1 72 % (36/50), mode 2 100 % (50/50), mode 3 64 % (32/50)";
// stages that were skipped or timed out count as played and not won.
std::string ModeWinRates(const std::vector<AutoplayReport>& reports);

// "runner awards: median award 5/10 (x2.4), median power 62/93, top award 10 % (4/40)":
// over the runner stages, the award the launched ball broke last (the lower
// middle of an even count) and the power it carried.
std::string RunnerAwards(const std::vector<AutoplayReport>& reports);

// "character in view: 99.2 % of 12000 duel frames": the share of the frames
// following the player's character in which nothing stands in front of it.
std::string SightShare(const std::vector<AutoplayReport>& reports);

}  // namespace app
