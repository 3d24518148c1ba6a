// The record checks the boot runs on the loaded tables, so that content the
// game cannot play stops the start with a message instead of failing every
// stage quietly: each table holds records, every level list is long enough to
// repeat its last levels and numbered 1 to n, every level names a known mode,
// at least one gate, question types that exist and hold enough questions, and
// a gold amount that reads as a number; the starting ball exists. The content
// validator makes the same checks (and many more) before content ships.
#pragma once

#include <map>
#include <string>

#include "data/content_records.h"

struct LoadedContent {
  const std::map<int32_t, LevelConfig>& levels;  // list number → list
  const TrapConfig& traps;
  const EnemyConfig& enemies;
  const BallConfig& balls;
  const HatConfig& hats;
  const NameConfig& names;
  const HandConfig& hands;
};

// "Config/LevelConfig_2: levels[3] (level 4): trapTypes: no question has type
// 7" for the first fault found, or "" when the content can be played.
std::string FirstContentError(const LoadedContent& content);
