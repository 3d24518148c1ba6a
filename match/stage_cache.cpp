/*
 * Turns the stored stage number into a playable level record and keeps what the stage earns. A
 * reset clears the earnings, then resolves the level from saved progress; a win only moves that
 * progress on, so the cache shows the new stage after the next reset.
 */
#include "match/stage_cache.h"

#include <algorithm>

#include "data/static_data.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/core/log.h"

void StageCache::OnReset() {
  OnReset_Data();
  OnInit_LevelData();
}

void StageCache::OnReset_Data() {
  grades = 0;
  awardVar = 1;
  curAwardID = 0;
  speedVar = 0;
}

int32_t StageCache::ResolveLevel(int32_t recentLevel, int32_t n, int32_t repeat) {
  if (recentLevel <= n || repeat <= 0) return std::max(1, recentLevel);
  // With n = 10 and repeat = 3, recent levels 11, 12, 13 give 8, 9, 7.
  int32_t level = (n - repeat) + (recentLevel - n) % repeat;
  // A repeat as long as the list would give level 0; the first level stands in.
  return std::max(1, level);
}

void StageCache::OnInit_LevelData() {
  stageid = UserData::GetGameStage();
  modeid = UI_Config::GetLevelMode(stageid);
  levelid = UserData::GetRecentLevel(modeid);
  int32_t n = static_cast<int32_t>(UI_Config::LevelCount(modeid));
  levelid = ResolveLevel(levelid, n, StaticData::repeatLevel);
  if (const LevelData* record = UI_Config::GetLevelData(modeid, levelid)) {
    levelData = *record;
  } else {
    engine::log::error("stage %d: level list %d has no level %d", stageid, modeid, levelid);
    levelData = LevelData{};
  }
  modeid = levelData.mode;
}

void StageCache::OnGame_Win() { AdvanceStage(stageid); }

void StageCache::AdvanceStage(int32_t stage) {
  UserData::SetGameStage(stage + 1);
  // Looked up afresh because modeid holds the level's mode by now, not its list.
  int32_t list = UI_Config::GetLevelMode(stage);
  UserData::SetRecentLevel(list, UserData::GetRecentLevel(list) + 1);
}

// Keeps the best multiplier: 2 then 1.5 leaves 2, while curAwardID still goes from 1 to 2.
void StageCache::SetAwardVar(float _var) {
  if (_var > awardVar) awardVar = _var;
  curAwardID = awardVar != 1 ? curAwardID + 1 : 0;
}

void StageCache::SetSpeedVar(float _var) { speedVar = _var; }

void StageCache::SetAwardAndSpeedVar(float _awardVar, float _speedVar) {
  SetAwardVar(_awardVar);
  speedVar += _speedVar;
}
