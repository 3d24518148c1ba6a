// The game's fixed constants, set once at start-up and never changed.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/math.h"

// Holds the numbers, names and paths that other code reads as static members, so no object of it
// is needed. UserData takes startGold, startBallID and similar values as fallbacks for keys the
// store lacks, so changing one reaches only players with nothing stored under that key. UI_Config
// builds its content paths from the Url strings, and a table that fails to load stops the boot.
struct StaticData {
  static constexpr int32_t deleteall = 0;  // 1 erases the whole settings store at every boot
  static constexpr int32_t defaultLang = 1;  // English
  // GetLevelMode picks list 4 for each stage, so a smaller value would leave the game without the
  // list it plays.
  static constexpr int32_t modeSum = 4;      // level lists 1..4 are loaded
  // GetPlayerRank adds 0 to 99 to this until a rank is stored, giving 60000 to 60099.
  static constexpr int32_t startRank = 60000;
  static inline const engine::Vec2i addRankScore{30, 80};  // places climbed per visit: [30, 80)
  static constexpr int32_t repeatLevel = 2;
  static constexpr int32_t startGold = 0;
  static constexpr int32_t startJewel = 0;
  static constexpr int32_t startKey = 0;
  // Must be an id in BallConfig: the boot falls back on it without looking it up.
  static constexpr int32_t startBallID = 1;
  static constexpr int32_t startHatID = 0;  // 0: no hat
  static constexpr int32_t startPassAward_Type = 1;  // 0 ball, 1 hat
  static constexpr int32_t startPassAward_ID = 1;
  static constexpr int32_t startLevel = 1;
  static constexpr int32_t firstRateOdds = 3;
  static constexpr int32_t minRateOdds = 30;
  static constexpr int32_t maxRateOdds = 100;

  // Physics layer names.
  static inline const std::string Wall = "Wall";
  static inline const std::string Plane = "Plane";
  static inline const std::string Player = "Player";
  static inline const std::string Option = "Option";
  static inline const std::string Ball = "Ball";
  static inline const std::string GameWin = "GameWin";
  static inline const std::string Problem = "Problem";
  static inline const std::string Enemy = "Enemy";

  // Content paths.
  static inline const std::string LevelUrl = "Config/LevelConfig_";
  static inline const std::string TrapUrl = "Config/TrapConfig";
  static inline const std::string EnemyUrl = "Config/EnemyConfig";
  static inline const std::string BallUrl = "Config/BallConfig";
  static inline const std::string HatUrl = "Config/HatConfig";
  static inline const std::string NameUrl = "Config/NameConfig";
  static inline const std::string HandUrl = "Config/HandConfig";
  static inline const std::string siteUrl = "";
  static inline const std::string privacyUrl = "";

  // Interstitial advert rules.
  static constexpr float AD_IntersCoolTime = 30.0f;
  static constexpr std::array<int32_t, 2> AdLevels{8, 17};
  static constexpr std::array<int32_t, 3> AdLevelsShowOdds{100, 100, 100};
  static constexpr int32_t startRecord_AD_Level = 0;
  static constexpr float AD_ShowAD = -20.0f;
  static constexpr float AD_ShowInterstitial = 130.0f;
  static constexpr float AD_GameWinVar = 100.0f;
  static constexpr float AD_GameFailVar = 100.0f;
  static constexpr float AD_LoginVar = 30.0f;
  static constexpr float AD_OfflineNoAD = 100.0f;
};
