// What belongs to the stage being played: which level list, level record and
// mode the stored stage resolves to, and the values one stage earns (the best
// reward multiplier, the speed bonus, the ranking points).
#pragma once
#include <cstdint>

#include "data/award_data.h"
#include "data/content_records.h"

class StageCache {
 public:
  int32_t stageid = 0;
  // While resolving, the level list; after it, the mode the level names.
  int32_t modeid = 0;
  int32_t levelid = 0;
  LevelData levelData;
  int32_t grades = 0;
  int32_t curAwardID = 0;
  float awardVar = 0;
  AwardData passAwardData;
  float speedVar = 0;

  void OnReset();
  void OnReset_Data();
  // Resolves stage → list → level → mode from the progress store.
  void OnInit_LevelData();
  // A won (or skipped) stage: the next stage, and the list's next level.
  void OnGame_Win();
  // The same for a stage given by number (the cache may not be built for it).
  static void AdvanceStage(int32_t stage);
  void SetAwardVar(float _var);
  void SetSpeedVar(float _var);
  void SetAwardAndSpeedVar(float _awardVar, float _speedVar);

  // The level a list plays for a recent-level number: past the end of a list
  // of n levels the last `repeat` levels before n replay in turn; never below 1.
  static int32_t ResolveLevel(int32_t recentLevel, int32_t listLength, int32_t repeat);
};
