/*
 * Walks the loaded content tables in a fixed order and returns the text of the first fault, or an
 * empty string when there is none. FirstContentError tests that the tables hold records, counts
 * the questions of each type, and hands that count with every level list to CheckList, which goes
 * through the levels in order. The starting ball comes last.
 */
#include "data/content_checks.h"

#include <set>

#include "data/content_text.h"
#include "data/gate_slots.h"
#include "data/static_data.h"

namespace {

// Leaves out an empty record or field, so a fault of a whole table reads "file: member: message".
// The result is never empty, which matters because callers take an empty string as success.
std::string At(const std::string& file, const std::string& record, const std::string& field, const std::string& message) {
  std::string out = file;
  if (!record.empty()) out += ": " + record;
  if (!field.empty()) out += ": " + field;
  return out + ": " + message;
}

std::string LevelLabel(size_t index, const LevelData& level) {
  return "levels[" + std::to_string(index) + "] (level " + std::to_string(level.level) + ")";
}

std::string CheckList(int32_t n, const LevelConfig& list, const std::map<int32_t, int>& questionsOfType) {
  std::string file = StaticData::LevelUrl + std::to_string(n);
  // A list of exactly repeatLevel levels is refused too; it must hold at least one more.
  if (list.levels.size() <= static_cast<size_t>(StaticData::repeatLevel))
    return At(file, "", "levels",
              "a list needs more than " + std::to_string(StaticData::repeatLevel) + " levels, so that its last levels can repeat");
  for (size_t i = 0; i < list.levels.size(); ++i) {
    const LevelData& level = list.levels[i];
    std::string at = LevelLabel(i, level);
    // The level at index 0 must carry number 1, so this one test rules out gaps, duplicates and a
    // wrong order.
    if (level.level != static_cast<int32_t>(i) + 1)
      return At(file, at, "level", "levels must be numbered 1 to n in file order; expected " + std::to_string(i + 1));
    if (level.mode < 1 || level.mode > 3) return At(file, at, "mode", "mode must be 1, 2 or 3");
    if (level.trapNum < 1) return At(file, at, "trapNum", "a level needs at least one question gate");
    // An empty amount fails here, while "0" passes.
    auto gold = ContentText::ParseDouble(level.passAwardNum);
    if (!gold || *gold < 0) return At(file, at, "passAwardNum", "\"" + level.passAwardNum.substr(0, 40) + "\" is not a number of gold");
    std::set<int32_t> types;
    int available = 0;
    // Split yields at least one piece, so a level with empty trapTypes is refused as well.
    for (const std::string& piece : ContentText::Split(level.trapTypes)) {
      auto type = ContentText::ParseInt(piece);
      if (!type) return At(file, at, "trapTypes", "\"" + piece.substr(0, 40) + "\" is not a question type (an empty piece is a stray \"/\")");
      auto count = questionsOfType.find(*type);
      if (count == questionsOfType.end()) return At(file, at, "trapTypes", "no question has type " + std::to_string(*type));
      // A repeated type counts once. With 5 questions of type 1 and 3 of type 4, "1/4/1" makes 8
      // available, so a trapNum of 9 is refused below.
      if (types.insert(*type).second) available += count->second;
    }
    if (available < level.trapNum)
      return At(file, at, "trapNum",
                std::to_string(level.trapNum) + " gates, but its types hold only " + std::to_string(available) + " questions");
  }
  return {};
}

}  // namespace

std::string FirstContentError(const LoadedContent& content) {
  struct Table {
    const std::string& file;
    const char* member;
    bool empty;
  } tables[] = {
      {StaticData::TrapUrl, "traps", content.traps.traps.empty()},
      {StaticData::EnemyUrl, "enemies", content.enemies.enemies.empty()},
      {StaticData::BallUrl, "balls", content.balls.balls.empty()},
      {StaticData::HatUrl, "hats", content.hats.hats.empty()},
      {StaticData::NameUrl, "names", content.names.names.empty()},
      {StaticData::HandUrl, "hands", content.hands.hands.empty()},
  };
  for (const Table& t : tables)
    if (t.empty) return At(t.file, "", t.member, "the table is missing or empty");
  // Looks the lists up by number, because one that is absent from the map would go unnoticed in
  // the walk over content.levels further down.
  for (int32_t n = 1; n <= StaticData::modeSum; ++n) {
    auto list = content.levels.find(n);
    if (list == content.levels.end() || list->second.levels.empty())
      return At(StaticData::LevelUrl + std::to_string(n), "", "levels", "the table is missing or empty");
  }
  std::map<int32_t, int> questionsOfType;
  // Only types with at least one question get an entry, so a failed lookup in CheckList means that
  // no question has the type.
  for (const TrapData& q : content.traps.traps) ++questionsOfType[q.type];
  for (const auto& [n, list] : content.levels)
    if (std::string error = CheckList(n, list, questionsOfType); !error.empty()) return error;
  bool hasStartBall = false;
  for (const BallData& ball : content.balls.balls) hasStartBall |= ball.id == StaticData::startBallID;
  if (!hasStartBall)
    return At(StaticData::BallUrl, "", "balls", "the starting ball " + std::to_string(StaticData::startBallID) + " is missing");
  return {};
}
