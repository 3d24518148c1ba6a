/*
 * Checks the game's data tables and language files under an assets folder and collects the
 * problems in a list instead of stopping at the first. Inside Checker, read() parses a table and
 * stores a label for each record; the check functions look these labels up by index, so a table
 * must be read before it is checked. Level lists come first, because they tell which modes draw
 * which question types and so how many options fit. When a table cannot be read, read() reports it
 * and the checks on its records are skipped. The free functions at the end each use a Checker for
 * a single call.
 */
#include "tools/content_validator/content_validator.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "data/content_records.h"
#include "data/content_text.h"
#include "data/gate_slots.h"
#include "data/language_text.h"
#include "data/static_data.h"
#include "engine/assets/resources.h"
#include "engine/text/font_atlas.h"
#include "engine/text/utf8.h"
#include "tools/content_validator/answer_tells.h"
#include "tools/content_validator/question_files.h"
#include "match/option_label.h"

namespace {

using engine::Json;

// File names under Language/. "English" has to stay in the list, since checkLanguages() compares
// the other tables with it.
const char* kLanguages[] = {"Chinese", "English", "TraditionalChinese", "Spain", "Portugal", "Russian", "Japanese"};

class Checker {
 public:
  Checker(const std::filesystem::path& root, const ContentValidatorOptions& options)
      : resources_(root), options_(options) {}

  // Reads all tables first and then checks them, because questions and levels are checked against
  // each other. The results are moved out at the end, so a Checker is good for one run.
  ContentReport run() {
    std::map<int, LevelConfig> lists;
    for (int n = 1; n <= StaticData::modeSum; ++n) {
      // A list that fails to read is left out of the map but keeps the others' numbers, so
      // checkLevels() still builds the right file name from n.
      if (auto list = read<LevelConfig>(StaticData::LevelUrl + std::to_string(n), "levels")) lists[n] = *list;
    }
    auto traps = read<TrapConfig>(StaticData::TrapUrl, "traps");
    auto enemies = read<EnemyConfig>(StaticData::EnemyUrl, "enemies");
    auto balls = read<BallConfig>(StaticData::BallUrl, "balls");
    auto hats = read<HatConfig>(StaticData::HatUrl, "hats");
    auto names = read<NameConfig>(StaticData::NameUrl, "names");
    auto hands = read<HandConfig>(StaticData::HandUrl, "hands");

    if (traps) {
      checkQuestions(*traps, lists);
      AnswerTells tells = MeasureAnswerTells(traps->traps);
      report_.englishTells = DescribeAnswerTells(tells);
      for (const std::string& fault : AnswerTellFaults(tells))
        problems_.push_back({StaticData::TrapUrl, "", "", "answers are given away: " + fault});
      report_.languages = CheckQuestionFiles(resources_, *traps, lists, slotsByType(lists), options_, problems_);
    }
    // Without a readable question table the levels get a null pointer, and the checks that need
    // questions are skipped rather than reporting every type as unknown.
    for (const auto& [n, list] : lists) checkLevels(n, list, traps ? &*traps : nullptr);
    if (enemies) checkNamed(StaticData::EnemyUrl, "enemies", enemies->enemies);
    if (names) checkNamed(StaticData::NameUrl, "names", names->names);
    if (hands) checkHands(*hands);
    if (balls) checkItems(StaticData::BallUrl, "balls", balls->balls, 0);
    if (hats) checkItems(StaticData::HatUrl, "hats", hats->hats, 1);
    checkLanguages();
    report_.problems = std::move(problems_);
    return std::move(report_);
  }

 private:
  void problem(std::string file, std::string record, std::string field, std::string message) {
    // Reader errors already start with the file's name.
    if (message.rfind(file + ": ", 0) == 0) message.erase(0, file.size() + 2);
    problems_.push_back({std::move(file), std::move(record), std::move(field), std::move(message)});
  }

  // Parses a table, then checks the raw JSON for records that leave out a field.
  template <class Container>
  std::optional<Container> read(const std::string& path, const char* member) {
    auto text = resources_.readText(path);
    if (!text) {
      problem(path, "", "", "the file is missing");
      return std::nullopt;
    }
    std::string error;
    auto json = engine::parseJsonText(*text, path, &error);
    if (!json) {
      problem(path, "", "", error);
      return std::nullopt;
    }
    // The shape is tested before the typed read, so the code below can take the member as an
    // array.
    if (!json->is_object() || !json->contains(member) || !(*json)[member].is_array()) {
      problem(path, "", member, std::string("the file must be an object whose member \"") + member + "\" is an array");
      return std::nullopt;
    }
    // An unknown member is reported but does not stop the read, so one misspelt extra name does
    // not hide the problems in the records.
    for (const auto& [key, value] : json->items())
      if (key != member) problem(path, "", key, "unknown top-level member");
    auto table = engine::readJsonValue<Container>(*json, resources_, path, &error);
    if (!table) {
      problem(path, "", "", error);
      return std::nullopt;
    }
    const Json& records = (*json)[member];
    // An empty table is reported and still returned; the checks then run over no records, and
    // those that need a certain item can still report it.
    if (records.empty()) problem(path, "", member, "the table is empty");
    using Record = typename std::remove_reference_t<decltype((*table).*recordsOf<Container>())>::value_type;
    // The expected field names come from the same record table that describes the type to the
    // reader, so a field added there is demanded here without a change.
    const auto& fields = engine::RecordTable<Record>::get().entries();
    for (size_t i = 0; i < records.size(); ++i) {
      for (const auto& field : fields)
        if (!records[i].contains(field.name))
          problem(path, engine::detail::recordLabel(member, i, records[i]), field.name, "missing field");
    }
    // Cleared first so that reading the same path again does not append a second set of labels.
    // Labels are stored only once the read has succeeded, one per record and in file order.
    labels_[path].clear();
    for (size_t i = 0; i < records.size(); ++i) labels_[path].push_back(engine::detail::recordLabel(member, i, records[i]));
    return table;
  }

  template <class Container>
  static constexpr auto recordsOf() {
    if constexpr (std::is_same_v<Container, LevelConfig>) return &LevelConfig::levels;
    else if constexpr (std::is_same_v<Container, TrapConfig>) return &TrapConfig::traps;
    else if constexpr (std::is_same_v<Container, EnemyConfig>) return &EnemyConfig::enemies;
    else if constexpr (std::is_same_v<Container, BallConfig>) return &BallConfig::balls;
    else if constexpr (std::is_same_v<Container, HatConfig>) return &HatConfig::hats;
    else if constexpr (std::is_same_v<Container, NameConfig>) return &NameConfig::names;
    else return &HandConfig::hands;
  }

  // The file must be the same string that was passed to read(). An index without a label throws
  // instead of giving a wrong name.
  const std::string& label(const std::string& file, size_t index) { return labels_[file].at(index); }

  void checkGlyphs(const std::string& file, const std::string& record, const std::string& field, const std::string& text) {
    // The callback is optional: without one, characters are not checked at all.
    if (!options_.missingGlyphs) return;
    std::string missing = options_.missingGlyphs(text);
    if (!missing.empty()) problem(file, record, field, "no font of the game has the characters \"" + missing + "\"");
  }

  // Lower-case letters, digits and arithmetic signs only, so that "What is
  // 2 + 2?" and "what is 2+2" count as the same question but "9 - 3" and
  // "9 + 3" do not.
  static std::string normalised(const std::string& text) {
    std::string out;
    for (unsigned char c : text)
      if (std::isalnum(c) || c >= 0x80 || std::strchr("+-*/=<>%", c)) out += static_cast<char>(std::tolower(c));
    return out;
  }

  // The fewest option slots among the modes whose levels draw each type.
  std::map<int, int> slotsByType(const std::map<int, LevelConfig>& lists) {
    std::map<int, int> slots;
    for (const auto& [n, list] : lists)
      for (const LevelData& level : list.levels)
        if (auto types = ContentText::ParseIntList(level.trapTypes))
          for (int type : *types) {
            int s = OptionSlotsOfMode(level.mode);
            auto [it, added] = slots.emplace(type, s);
            if (!added) it->second = std::min(it->second, s);
          }
    return slots;
  }

  // The modes whose levels draw each type.
  static std::map<int, std::set<int>> modesByType(const std::map<int, LevelConfig>& lists) {
    std::map<int, std::set<int>> modes;
    for (const auto& [n, list] : lists)
      for (const LevelData& level : list.levels)
        if (auto types = ContentText::ParseIntList(level.trapTypes))
          for (int type : *types) modes[type].insert(level.mode);
    return modes;
  }

  // The smallest label of `option` among the gates of `modes`, as (scale, mode).
  std::pair<float, int> smallestLabel(const std::string& option, const std::set<int>& modes, int shown) const {
    std::pair<float, int> smallest{1.0f, 0};
    for (int mode : modes) {
      float scale = options_.labelScale(option, mode, shown);
      if (scale < smallest.first) smallest = {scale, mode};
    }
    return smallest;
  }

  void checkLabels(const std::string& file, const std::string& at, const std::vector<std::string>& options,
                   const std::set<int>& modes) {
    if (!options_.labelScale) return;
    for (const std::string& o : options) {
      // The number of options is passed along with the text, so the scale is asked for a gate
      // showing that many labels.
      auto [scale, mode] = smallestLabel(o, modes, static_cast<int>(options.size()));
      if (scale < OptionLabel::kFloor) {
        char figure[96];
        std::snprintf(figure, sizeof figure, "%.2f of its size on the mode %d gate (%.2f stays readable)",
                      static_cast<double>(scale), mode, static_cast<double>(OptionLabel::kFloor));
        problem(file, at, "options", "option \"" + o + "\" shrinks to " + figure + ": shorten it");
      }
    }
  }

 public:
  // Lists each option of the bank with its smallest scale, whether or not it is below the floor.
  // Problems found while reading are not returned from here; an unreadable question table or an
  // unset labelScale just gives an empty list.
  std::vector<LabelFit> replayLabels() {
    std::vector<LabelFit> out;
    std::map<int, LevelConfig> lists;
    for (int n = 1; n <= StaticData::modeSum; ++n)
      if (auto list = read<LevelConfig>(StaticData::LevelUrl + std::to_string(n), "levels")) lists[n] = *list;
    auto traps = read<TrapConfig>(StaticData::TrapUrl, "traps");
    if (!traps || !options_.labelScale) return out;
    std::map<int, std::set<int>> modes = modesByType(lists);
    for (const TrapData& q : traps->traps) {
      std::vector<std::string> options = ContentText::Split(q.options);
      for (const std::string& o : options) {
        // For a type that no level draws, this lookup adds an empty set, and the option is listed
        // at scale 1 with mode 0.
        auto [scale, mode] = smallestLabel(o, modes[q.type], static_cast<int>(options.size()));
        out.push_back({q.id, o, mode, scale});
      }
    }
    // The tightest labels come first. The sort is stable, so options with equal scale keep the
    // order of the bank.
    std::stable_sort(out.begin(), out.end(), [](const LabelFit& a, const LabelFit& b) { return a.scale < b.scale; });
    return out;
  }

 private:
  // Goes through the bank once, checking each question alone and against the earlier ones, and
  // gathers slot counts that can be judged only after the last question.
  void checkQuestions(const TrapConfig& config, const std::map<int, LevelConfig>& lists) {
    const std::string& file = StaticData::TrapUrl;
    std::map<int, int> slots = slotsByType(lists);
    std::map<int, std::set<int>> modes = modesByType(lists);
    std::map<int32_t, size_t> ids;
    std::map<std::string, size_t> seen;
    std::map<int, std::map<int, int>> answerSlots;  // type → slot → count
    for (size_t i = 0; i < config.traps.size(); ++i) {
      const TrapData& q = config.traps[i];
      const std::string& at = label(file, i);
      // The map keeps the index of the first question with an id, so the message can name it.
      // Later duplicates do not replace that entry.
      if (auto [it, added] = ids.emplace(q.id, i); !added) problem(file, at, "id", "the id is already used by " + label(file, it->second));
      bool picture = IsPictureType(q.type);
      if (!picture && (q.type < 1 || q.type > 99)) problem(file, at, "type", "unknown question type " + std::to_string(q.type));
      if (!picture && q.problem.empty()) problem(file, at, "problem", "a text question needs its question text");
      if (picture) {
        if (q.sprite.empty()) problem(file, at, "sprite", "a picture question needs a picture");
        else if (auto why = checkPicture(q.sprite)) problem(file, at, "sprite", *why);
      }
      // Written as a negated comparison so that NaN is reported too; length <= 0 would let it
      // through.
      if (!(q.length > 0)) problem(file, at, "length", "the gate's track length must be above 0");

      std::vector<std::string> options = ContentText::Split(q.options);
      // Serves two checks: a failed insert shows a repeated option, and the answers below are
      // looked up in it by exact spelling.
      std::set<std::string> optionSet;
      for (const std::string& o : options) {
        if (o.empty()) problem(file, at, "options", "an empty option (a stray \"/\")");
        else if (o.front() == ' ' || o.back() == ' ') problem(file, at, "options", "option \"" + o + "\" has blanks around it");
        if (!optionSet.insert(o).second) problem(file, at, "options", "option \"" + o + "\" is listed twice");
      }
      if (options.size() < 2) problem(file, at, "options", "a question needs at least two options");
      auto slotIt = slots.find(q.type);
      // A type that no readable level draws has no entry, so it is held to the slot count of a
      // duel.
      int maxSlots = slotIt == slots.end() ? kDuelOptionSlots : slotIt->second;
      if (static_cast<int>(options.size()) > maxSlots)
        problem(file, at, "options", std::to_string(options.size()) + " options, but the gates of the modes that draw type " +
                                         std::to_string(q.type) + " have " + std::to_string(maxSlots) + " slots");

      std::vector<std::string> answers = ContentText::Split(q.answers);
      for (const std::string& a : answers) {
        if (a.empty()) problem(file, at, "answers", "an empty answer (a stray \"/\")");
        else if (!optionSet.count(a)) problem(file, at, "answers", "answer \"" + a + "\" is not spelled exactly like any option");
      }
      // With fewer than two options the question has already been reported above, so this message
      // is kept for real choices.
      if (answers.size() >= options.size() && options.size() > 1)
        problem(file, at, "answers", "every option is correct, so the question asks nothing");
      // Counts correct options, not questions: one with right options in slots 0 and 2 adds to
      // both.
      for (size_t s = 0; s < options.size(); ++s)
        if (std::find(answers.begin(), answers.end(), options[s]) != answers.end()) ++answerSlots[q.type][static_cast<int>(s)];

      // Picture questions are told apart by their picture, not their text. The prefix contains a
      // colon, which normalised() drops, so a picture key cannot equal a text key.
      std::string key = picture ? "picture:" + q.sprite : normalised(q.problem);
      if (auto [it, added] = seen.emplace(key, i); !added)
        problem(file, at, picture ? "sprite" : "problem", "the same question as " + label(file, it->second));
      checkGlyphs(file, at, "problem", q.problem);
      checkGlyphs(file, at, "options", q.options);
      checkLabels(file, at, options, modes[q.type]);
    }
    // The correct option must not sit in one slot so often that players learn it.
    for (const auto& [type, bySlot] : answerSlots) {
      int total = 0, most = 0;
      for (const auto& [slot, count] : bySlot) {
        total += count;
        most = std::max(most, count);
      }
      // Types with under 10 correct options are too few to judge. From there a slot may hold half
      // but not more: 5 of 10 pass, 6 of 10 are reported.
      if (total >= 10 && most * 2 > total)
        problem(file, "", "answers", "type " + std::to_string(type) + ": " + std::to_string(most) + " of " +
                                         std::to_string(total) + " correct options sit in the same slot");
    }
  }

  // Checks one level list, and its links to the question bank when traps is not null. The file
  // name is rebuilt just as run() built it for read(), because the labels are stored under it.
  void checkLevels(int n, const LevelConfig& list, const TrapConfig* traps) {
    std::string file = StaticData::LevelUrl + std::to_string(n);
    int count = static_cast<int>(list.levels.size());
    if (count <= StaticData::repeatLevel)
      problem(file, "", "levels", "a list needs more than " + std::to_string(StaticData::repeatLevel) +
                                      " levels, so that its last levels can repeat");
    std::map<int, int> questionsOfType;
    if (traps)
      for (const TrapData& q : traps->traps) ++questionsOfType[q.type];
    for (int i = 0; i < count; ++i) {
      const LevelData& level = list.levels[static_cast<size_t>(i)];
      const std::string& at = label(file, static_cast<size_t>(i));
      // The expected number comes from the position, so one missing level makes all the later ones
      // report as well.
      if (level.level != i + 1) problem(file, at, "level", "levels must be numbered 1 to n in file order; expected " + std::to_string(i + 1));
      if (level.mode < 1 || level.mode > 3) problem(file, at, "mode", "mode must be 1, 2 or 3");
      if (level.trapNum < 1) problem(file, at, "trapNum", "a level needs at least one question gate");
      auto gold = ContentText::ParseDouble(level.passAwardNum);
      if (!gold || *gold < 0) problem(file, at, "passAwardNum", "\"" + level.passAwardNum + "\" is not a number of gold");

      // A set, so that a type listed twice does not count its questions twice when they are
      // compared with the number of gates.
      std::set<int> types;
      // Split by hand rather than parsed as a whole list, so that each bad piece gets its own
      // message and the good ones are still checked.
      for (const std::string& piece : ContentText::Split(level.trapTypes)) {
        auto type = ContentText::ParseInt(piece);
        if (!type) {
          problem(file, at, "trapTypes", "\"" + piece + "\" is not a question type (an empty piece is a stray \"/\")");
          continue;
        }
        if (!types.insert(*type).second) problem(file, at, "trapTypes", "type " + piece + " is listed twice");
        if (traps && !questionsOfType.count(*type)) problem(file, at, "trapTypes", "no question has type " + piece);
        if (level.mode == 2 && IsPictureType(*type))
          problem(file, at, "trapTypes", "a runner level cannot show picture questions (type " + piece + ")");
      }
      int available = 0;
      for (int type : types) available += questionsOfType[type];
      if (traps && available < level.trapNum)
        problem(file, at, "trapNum", std::to_string(level.trapNum) + " gates, but its types hold only " +
                                         std::to_string(available) + " questions");
    }
  }

  template <class Record>
  void checkNamed(const std::string& file, const char* member, const std::vector<Record>& records) {
    std::map<int32_t, size_t> ids;
    std::set<std::string> names;
    for (size_t i = 0; i < records.size(); ++i) {
      const std::string& at = label(file, i);
      if (auto [it, added] = ids.emplace(records[i].id, i); !added) problem(file, at, "id", "the id is already used by " + label(file, it->second));
      if (records[i].name.empty()) problem(file, at, "name", "the name is empty");
      else if (!names.insert(records[i].name).second) problem(file, at, "name", "the name \"" + records[i].name + "\" is listed twice");
      checkGlyphs(file, at, "name", records[i].name);
    }
    (void)member;
  }

  void checkHands(const HandConfig& config) {
    const std::string& file = StaticData::HandUrl;
    std::set<int32_t> ids;
    for (size_t i = 0; i < config.hands.size(); ++i) {
      const std::string& at = label(file, i);
      if (!ids.insert(config.hands[i].id).second) problem(file, at, "id", "the id is used twice");
      if (auto why = checkPicture(config.hands[i].sprite)) problem(file, at, "sprite", *why);
    }
  }

  template <class Item>
  void checkItems(const std::string& file, const char* member, const std::vector<Item>& items, int kind) {
    std::set<int32_t> ids;
    for (size_t i = 0; i < items.size(); ++i) {
      const Item& item = items[i];
      const std::string& at = label(file, i);
      if (!ids.insert(item.id).second) problem(file, at, "id", "the id is used twice");
      if (item.id <= 0) problem(file, at, "id", "item ids start at 1 (0 means no item)");
      if (item.odds <= 0) problem(file, at, "odds", "an item's draw weight must be above 0");
      if (auto why = checkPicture(item.sprite)) problem(file, at, "sprite", *why);
      if (auto why = checkTemplate(item.prefab)) problem(file, at, "prefab", *why);
    }
    // Looked up after the loop, when the set holds the ids of the whole table.
    if (kind == 0 && !ids.count(StaticData::startBallID))
      problem(file, "", member, "the starting ball " + std::to_string(StaticData::startBallID) + " is missing");
    if (kind == StaticData::startPassAward_Type && !ids.count(StaticData::startPassAward_ID))
      problem(file, "", member, "the first pass award " + std::to_string(StaticData::startPassAward_ID) + " is missing");
  }

  void checkLanguages() {
    // Holds only the languages whose file could be read, so a missing file is reported once and
    // not again for each key.
    std::map<std::string, LanguageText::Table> tables;
    for (const char* name : kLanguages) {
      std::string file = std::string("Language/") + name;
      auto text = resources_.readText(file);
      if (!text) {
        problem(file, "", "", "the language file is missing");
        continue;
      }
      std::istringstream lines(*text);
      std::string line;
      int number = 0;
      std::set<std::string> keys;
      while (std::getline(lines, line)) {
        // Counted before blank lines are skipped, so the number matches the line shown in an
        // editor.
        ++number;
        if (line.empty()) continue;
        std::string at = "line " + std::to_string(number);
        // The first "=" ends the key and later ones belong to the text: "a=b=c" has the key "a"
        // and the text "b=c".
        size_t equals = line.find('=');
        if (equals == std::string::npos) {
          problem(file, at, "", "a line without \"=\"");
          continue;
        }
        if (line.back() == '\r') problem(file, at, "", "a carriage return at the end of the line (write LF line endings)");
        if (!keys.insert(line.substr(0, equals)).second) problem(file, at, line.substr(0, equals), "the key is given twice");
        checkGlyphs(file, at, line.substr(0, equals), line.substr(equals + 1));
      }
      LanguageText::Load(*text, tables[name]);
    }
    auto english = tables.find("English");
    // Without English there is nothing to compare with, so the key checks are skipped for all
    // languages.
    if (english == tables.end()) return;
    for (const auto& [name, table] : tables) {
      std::string file = "Language/" + name;
      for (const auto& [key, value] : english->second)
        if (!table.count(key)) problem(file, "", key, "the key of English is missing");
      for (const auto& [key, value] : table)
        if (!english->second.count(key)) problem(file, "", key, "a key that English does not have");
      for (const auto& [key, value] : table)
        if (value.empty() && !english->second.at(key).empty()) problem(file, "", key, "the text is empty");
    }
  }

  // Returns the complaint, or nothing when the picture passes. A checkPicture callback in the
  // options replaces the file check below entirely, except for an empty path.
  std::optional<std::string> checkPicture(const std::string& path) {
    if (path.empty()) return "no picture named";
    if (options_.checkPicture) return options_.checkPicture(path);
    auto bytes = resources_.readBytes(path, {".png"});
    if (!bytes) return "no picture \"" + path + "\" (assets/" + path + ".png)";
    const auto& b = *bytes;
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes cover all that is read below: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then 4 each for width and height.
    if (b.size() < 24 || !std::equal(signature, signature + 8, b.begin())) return "\"" + path + "\" is not a PNG picture";
    // PNG stores numbers with the highest byte first: the bytes 0, 0, 2, 0 give 512. Each byte is
    // widened before its shift so that the top bit does not land in a signed int.
    auto be32 = [&](size_t at) { return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3]; };
    uint32_t width = be32(16), height = be32(20);
    if (width == 0 || height == 0 || width > 4096 || height > 4096)
      return "\"" + path + "\" is " + std::to_string(width) + " × " + std::to_string(height) + ", outside 1..4096";
    return std::nullopt;
  }

  // Follows the pattern of checkPicture(). The default check goes no further than that the file
  // exists, parses and holds a JSON object; what is inside is left to a callback.
  std::optional<std::string> checkTemplate(const std::string& path) {
    if (path.empty()) return "no object template named";
    if (options_.checkTemplate) return options_.checkTemplate(path);
    auto bytes = resources_.readBytes(path, {".json"});
    if (!bytes) return "no object template \"" + path + "\" (assets/" + path + ".json)";
    std::string error;
    auto json = engine::parseJsonText(std::string(bytes->begin(), bytes->end()), path, &error);
    if (!json) return error;
    if (!json->is_object()) return "\"" + path + "\" is not an object template";
    return std::nullopt;
  }

  engine::Resources resources_;
  // Held by reference, not copied, so the options must outlive the Checker.
  const ContentValidatorOptions& options_;
  std::vector<ContentProblem> problems_;
  ContentReport report_;
  std::map<std::string, std::vector<std::string>> labels_;
};

}  // namespace

std::string ContentProblem::text() const {
  std::string out = warning ? "warning: " + file : file;
  if (!record.empty()) out += ": " + record;
  if (!field.empty()) out += ": " + field;
  return out + ": " + message;
}

// Fills in the font and label callbacks but leaves checkPicture and checkTemplate unset, so
// pictures and templates are checked through their files.
ContentValidatorOptions GameFontOptions() {
  ContentValidatorOptions options;
  options.missingGlyphs = [](const std::string& text) {
    std::string out;
    // The engine gives the missing characters as code points; they are put back into UTF-8 so that
    // they can be printed in a message.
    for (char32_t c : engine::missingGlyphs(text)) engine::appendUtf8(out, c);
    return out;
  };
  options.labelScale = OptionLabel::Scale;
  return options;
}

std::vector<LabelFit> ReplayLabels(const std::filesystem::path& assetsRoot) {
  // The temporary options live until the end of this whole expression, which is long enough for
  // the reference in Checker. Storing the Checker in a variable here would leave that reference
  // dangling.
  return Checker(assetsRoot, GameFontOptions()).replayLabels();
}

bool ContentReport::failed() const {
  // Warnings alone do not fail the content, and neither does an empty list.
  return std::any_of(problems.begin(), problems.end(), [](const ContentProblem& p) { return !p.warning; });
}

ContentReport CheckContent(const std::filesystem::path& assetsRoot, const ContentValidatorOptions& options) {
  return Checker(assetsRoot, options).run();
}

std::vector<ContentProblem> ValidateContent(const std::filesystem::path& assetsRoot, const ContentValidatorOptions& options) {
  std::vector<ContentProblem> errors;
  // The loop binds to a member of the returned report, which keeps the whole temporary alive until
  // the loop ends. Its entries can therefore be moved out instead of copied.
  for (ContentProblem& p : CheckContent(assetsRoot, options).problems)
    if (!p.warning) errors.push_back(std::move(p));
  return errors;
}
