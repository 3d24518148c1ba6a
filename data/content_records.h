// The records of the shipped content tables and their one-field containers.
// JSON member names are the field names, case-sensitive. Text fields that
// hold several values separate them with "/" (see ContentText).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/json_mapper.h"

// One level of a level list.
struct LevelData {
  int32_t mode = 0;  // 1 and 3 duel, 2 runner
  int32_t level = 0;  // looked up by this number, never by position
  std::string trapIDs;
  std::string trapIDs_2;
  int32_t trapNum = 0;
  std::string trapTypes;  // "1/4/8"
  std::string mapPrefab;
  int32_t passAwardType = 0;
  std::string passAwardNum;  // base gold, decimal text with "."
  std::string explain;

  template <class T>
  static void describeFields(T& t) {
    t.field("mode", &LevelData::mode);
    t.field("level", &LevelData::level);
    t.field("trapIDs", &LevelData::trapIDs);
    t.field("trapIDs_2", &LevelData::trapIDs_2);
    t.field("trapNum", &LevelData::trapNum);
    t.field("trapTypes", &LevelData::trapTypes);
    t.field("mapPrefab", &LevelData::mapPrefab);
    t.field("passAwardType", &LevelData::passAwardType);
    t.field("passAwardNum", &LevelData::passAwardNum);
    t.field("explain", &LevelData::explain);
  }
};

// One question gate.
struct TrapData {
  int32_t id = 0;
  int32_t type = 0;  // 100 and 101 are picture questions (duel modes only)
  std::string problem;
  std::string options;  // "/"-separated, in slot order
  std::string answers;  // "/"-separated, each spelled exactly as an option
  float length = 0;  // track length the gate takes up
  std::string sprite;  // picture path of picture questions
  int32_t prefabType = 0;  // 3 second gate set, 4 third, else the first
  std::string prefab;

  template <class T>
  static void describeFields(T& t) {
    t.field("id", &TrapData::id);
    t.field("type", &TrapData::type);
    t.field("problem", &TrapData::problem);
    t.field("options", &TrapData::options);
    t.field("answers", &TrapData::answers);
    t.field("length", &TrapData::length);
    t.field("sprite", &TrapData::sprite);
    t.field("prefabType", &TrapData::prefabType);
    t.field("prefab", &TrapData::prefab);
  }
};

// The name above a duel opponent.
struct EnemyData {
  int32_t id = 0;
  std::string name;
  template <class T>
  static void describeFields(T& t) {
    t.field("id", &EnemyData::id);
    t.field("name", &EnemyData::name);
  }
};

// A collectable item: balls and hats share the shape.
struct ItemData {
  // Item kinds as the content numbers them.
  static constexpr int32_t kBall = 0;
  static constexpr int32_t kHat = 1;
  int32_t id = 0;
  int32_t initNum = 0;  // > 0: owned from the start
  int32_t odds = 0;     // weight in the gift draw
  std::string sprite;   // icon
  std::string prefab;   // object template
  template <class T>
  static void describeFields(T& t) {
    t.field("id", &ItemData::id);
    t.field("initNum", &ItemData::initNum);
    t.field("odds", &ItemData::odds);
    t.field("sprite", &ItemData::sprite);
    t.field("prefab", &ItemData::prefab);
  }
};
struct BallData : ItemData {};
struct HatData : ItemData {};

// An invented player's name in the ranking.
struct NameData {
  int32_t id = 0;
  std::string name;
  template <class T>
  static void describeFields(T& t) {
    t.field("id", &NameData::id);
    t.field("name", &NameData::name);
  }
};

// An invented player's picture in the ranking.
struct HandData {
  int32_t id = 0;
  std::string sprite;
  template <class T>
  static void describeFields(T& t) {
    t.field("id", &HandData::id);
    t.field("sprite", &HandData::sprite);
  }
};

struct LevelConfig {
  std::vector<LevelData> levels;
  template <class T>
  static void describeFields(T& t) { t.field("levels", &LevelConfig::levels); }
};
struct TrapConfig {
  std::vector<TrapData> traps;
  template <class T>
  static void describeFields(T& t) { t.field("traps", &TrapConfig::traps); }
};
struct EnemyConfig {
  std::vector<EnemyData> enemies;
  template <class T>
  static void describeFields(T& t) { t.field("enemies", &EnemyConfig::enemies); }
};
struct BallConfig {
  std::vector<BallData> balls;
  template <class T>
  static void describeFields(T& t) { t.field("balls", &BallConfig::balls); }
};
struct HatConfig {
  std::vector<HatData> hats;
  template <class T>
  static void describeFields(T& t) { t.field("hats", &HatConfig::hats); }
};
struct NameConfig {
  std::vector<NameData> names;
  template <class T>
  static void describeFields(T& t) { t.field("names", &NameConfig::names); }
};
struct HandConfig {
  std::vector<HandData> hands;
  template <class T>
  static void describeFields(T& t) { t.field("hands", &HandConfig::hands); }
};
