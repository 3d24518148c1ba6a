// The command line of answer-arena.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  std::optional<int64_t> frames;  // stop after this many frames
  uint64_t seed = 0;              // 0: seeded from the clock
  bool seedGiven = false;
  std::string dataDir;            // empty: the user's data folder
  std::string accountFile;        // empty: account.json in the data folder, if there
  float frameTime = 1.0f / 60.0f;  // headless frame time in seconds
  int windowWidth = 540;
  int windowHeight = 960;
  std::string screenshot;  // window mode: save the last frame (of --frames N) as this PNG
  bool play = false;       // start the stored stage at once
  bool autoplay = false;   // a bot plays through the scripted pointer
  bool levelsOnly = false; // --autoplay-levels-only: the bot plays the levels with the screens put aside
  std::optional<int> levels;   // --autoplay: stages to play (default 10)
  std::optional<float> skill;  // --autoplay: 0..1 (default 0.8)
  bool skillGiven() const { return skill.has_value(); }
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is valid
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace app
