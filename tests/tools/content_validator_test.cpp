// The content validator: a small valid content set passes, and each kind of
// breakage is reported with its file, record and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "tools/content_validator/content_validator.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Written unchanged under each path in `pictures`, so any picture a config names exists on disk
// until a case points the config elsewhere.
const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                              0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                              0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
                              0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
                              0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// One record of a level list. `types` is a slash-separated list of question types ("1/100" is
// types 1 and 100), and `gates` becomes trapNum, which may not exceed the number of questions
// those types hold.
json level(int n, int mode, const char* types, int gates) {
  return {{"mode", mode}, {"level", n}, {"trapIDs", ""}, {"trapIDs_2", ""}, {"trapNum", gates}, {"trapTypes", types},
          {"mapPrefab", ""}, {"passAwardType", 0}, {"passAwardNum", "20"}, {"explain", ""}};
}

// One record of the question table. Options and answers are slash-separated, so "2/4" as `answers`
// means two right options. All the fields are filled in, so a case can erase a single one and get
// just that field reported as missing.
json question(int id, int type, std::string problem, std::string options, std::string answers, std::string sprite = "") {
  return {{"id", id}, {"type", type}, {"problem", problem}, {"options", options}, {"answers", answers},
          {"length", 12.0}, {"sprite", sprite}, {"prefabType", 0}, {"prefab", ""}};
}

// A complete, valid content set in a temporary folder; each test breaks one thing.
class ContentValidatorTest : public ::testing::Test {
 public:
  // Runs once per test from the framework and again for each row of the breakage table. Map
  // entries are assigned by key, so a second call restores whatever a case changed, erased or
  // cleared; a case that added a new key to a map would leave it for the rows after it. `pictures`
  // only gains the same paths again, which rewrites the same files.
  void SetUp() override {
    // The test name in the folder name keeps the tests of this fixture apart when they run as
    // parallel processes.
    root = fs::temp_directory_path() / ("aa_content_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that stopped before TearDown leaves its folder behind, and stale files there would be
    // validated along with the new ones.
    fs::remove_all(root);
    // Three levels are the fewest a list may have. The second is a runner level (mode 2) and
    // therefore draws type 1 only, since a runner level cannot show picture questions (type 100).
    json levels = {{"levels", {level(1, 1, "1/100", 2), level(2, 2, "1", 2), level(3, 3, "1", 1)}}};
    // Each file gets its own copy of the table, so a case can break one level list and leave the
    // other three valid.
    for (int n = 1; n <= 4; ++n) files["Config/LevelConfig_" + std::to_string(n)] = levels;
    // Three questions of type 1 with at most three options, as the gates have 3 slots for that
    // type, and one picture question of type 100 with four. In "Red/Blue/Green/Pink" the single
    // longest option is Green, which is wrong; the case about answers given away counts on that.
    files["Config/TrapConfig"] = {{"traps",
                                   {question(1001, 1, "2 + 2 = ?", "4/5/3", "4"), question(1002, 1, "3 + 3 = ?", "5/6", "6"),
                                    question(1003, 1, "Which are even?", "2/3/4", "2/4"),
                                    question(10001, 100, "", "Red/Blue/Green/Pink", "Blue", "Sprites/Q/a")}}};
    // The extra pair of braces matters: nlohmann::json turns a braced list into an object when
    // each element is a pair starting with a string, so without them "enemies" would be one
    // object, not an array of one record.
    files["Config/EnemyConfig"] = {{"enemies", {{{"id", 1}, {"name", "Mia"}}}}};
    files["Config/NameConfig"] = {{"names", {{{"id", 1}, {"name", "Zed"}}, {{"id", 2}, {"name", "Ada"}}}}};
    files["Config/HandConfig"] = {{"hands", {{{"id", 1}, {"sprite", "Sprites/A/a1"}}}}};
    // Shared by the ball and the hat table. The id has to be 1, because the ball table must
    // contain the starting ball 1.
    json item = {{"id", 1}, {"initNum", 1}, {"odds", 100}, {"sprite", "Sprites/B/b1"}, {"prefab", "Prefabs/B/B1"}};
    files["Config/BallConfig"] = {{"balls", {item}}};
    // The ball table already holds its own copy, so this changes the hat only.
    item["initNum"] = 0;
    files["Config/HatConfig"] = {{"hats", {item}}};
    // The pictures named above: one by question 10001, one by the hand, and one by both the ball
    // and the hat.
    for (const char* picture : {"Sprites/Q/a", "Sprites/A/a1", "Sprites/B/b1"}) pictures.push_back(picture);
    templates["Prefabs/B/B1"] = {{"name", "B1"}};
    // The seven files share the same two keys. English is the reference: a key it has and another
    // language lacks is a problem, and so is the reverse.
    for (const char* lang : {"Chinese", "English", "TraditionalChinese", "Spain", "Portugal", "Russian", "Japanese"})
      languages[lang] = "txt_start=Start\ntxt_unit_day=d\n";
    // Numeric options need no translation, so 1001 to 1003 translate the problem only, while 10001
    // must also translate its colour words and its answer. The word question's id lies in the
    // range kept for Spain, 95001 to 95999. The other languages have no question file, which is a
    // warning and not a problem.
    files["Language/Questions/Spain"] = {
        {"questions",
         {{"1001", {{"problem", "2 + 2 = ?"}}},
          {"1002", {{"problem", "3 + 3 = ?"}}},
          {"1003", {{"problem", "¿Cuáles son pares?"}}},
          {"10001", {{"problem", "¿Qué color es?"}, {"options", "Rojo/Azul/Verde/Rosa"}, {"answers", "Azul"}}}}},
        {"wordQuestions",
         {{{"id", 95001}, {"type", 5}, {"problem", "¿Plural de «luz»?"}, {"options", "luces/luzes"}, {"answers", "luces"},
           {"length", 12}, {"sprite", ""}, {"prefabType", 4}, {"prefab", ""}}}}};
  }
  // Also called by hand between the rows of the breakage table, so it must leave nothing that the
  // next SetUp relies on.
  void TearDown() override { fs::remove_all(root); }

  // Binary mode keeps picture bytes and line ends as given. An existing file is replaced, and the
  // stream is a temporary, so the file is closed before the function returns.
  void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // Puts the content held in memory on disk, then returns the problems as text. Changes to the
  // maps count only once this has run. It never deletes: an entry removed from a map after an
  // earlier call keeps its old file until TearDown.
  std::vector<std::string> validate() {
    // A value that is a JSON string is written raw, not dumped. That is how a case can put
    // malformed text into a file; dump() would quote it into valid JSON.
    for (const auto& [path, value] : files) write(root / (path + ".json"), value.is_string() ? value.get<std::string>() : value.dump(2));
    for (const auto& [path, value] : templates) write(root / (path + ".json"), value.dump());
    // The length is passed explicitly because the data contains zero bytes, at which a plain C
    // string would end.
    for (const auto& path : pictures) write(root / (path + ".png"), std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));
    for (const auto& [lang, text] : languages) write(root / "Language" / (lang + ".txt"), text);
    engine::LogCapture quiet;
    std::vector<std::string> out;
    for (const auto& p : ValidateContent(root)) out.push_back(p.text());
    return out;
  }

  // These members are public because the breakage lambdas reach them through a
  // ContentValidatorTest&, which C++ does not allow for protected members from inside a derived
  // test class.
  fs::path root;
  // Keys are paths below `root` without the .json ending, the same form in which configs name a
  // template and problems name a file.
  std::map<std::string, json> files, templates;
  std::vector<std::string> pictures;
  std::map<std::string, std::string> languages;
};

// The baseline for the other tests: with a clean start, a problem they find comes from what they
// changed.
TEST_F(ContentValidatorTest, AValidSetHasNoProblems) { EXPECT_EQ(validate(), std::vector<std::string>{}); }

TEST_F(ContentValidatorTest, EachBreakageIsNamedByFileRecordAndField) {
  // `what` only labels a failure. `expected` may be just a part of the problem's text, so it can
  // stop before wording that is not worth pinning, such as the byte position of a syntax error.
  struct Case {
    const char* what;
    std::function<void(ContentValidatorTest&)> breakIt;
    const char* expected;
  };
  // Indexes in the expected texts count from 0 in file order, so traps[1] is question 1002.
  // Example: level 3 draws only type 1, which has the 3 questions 1001 to 1003, so a trapNum of 5
  // is reported as "5 gates, but its types hold only 3 questions".
  const Case cases[] = {
      {"answer not an option", [](auto& t) { t.files["Config/TrapConfig"]["traps"][1]["answers"] = "six"; },
       "Config/TrapConfig: traps[1] (id 1002): answers: answer \"six\" is not spelled exactly like any option"},
      {"stray slash", [](auto& t) { t.files["Config/TrapConfig"]["traps"][0]["options"] = "4/5/"; },
       "Config/TrapConfig: traps[0] (id 1001): options: an empty option (a stray \"/\")"},
      {"duplicate id", [](auto& t) { t.files["Config/TrapConfig"]["traps"][1]["id"] = 1001; },
       "Config/TrapConfig: traps[1] (id 1001): id: the id is already used by traps[0] (id 1001)"},
      {"near duplicate", [](auto& t) { t.files["Config/TrapConfig"]["traps"][1]["problem"] = "2+2=?"; },
       "Config/TrapConfig: traps[1] (id 1002): problem: the same question as traps[0] (id 1001)"},
      {"too many options for a runner", [](auto& t) { t.files["Config/TrapConfig"]["traps"][0]["options"] = "4/5/3/6"; },
       "Config/TrapConfig: traps[0] (id 1001): options: 4 options, but the gates of the modes that draw type 1 have 3 slots"},
      {"missing field", [](auto& t) { t.files["Config/TrapConfig"]["traps"][2].erase("length"); },
       "Config/TrapConfig: traps[2] (id 1003): length: missing field"},
      {"wrong kind", [](auto& t) { t.files["Config/EnemyConfig"]["enemies"][0]["id"] = "one"; },
       "Config/EnemyConfig: record enemies[0], field \"id\": expected a number, found \"one\""},
      {"picture missing", [](auto& t) { t.files["Config/TrapConfig"]["traps"][3]["sprite"] = "Sprites/Q/none"; },
       "Config/TrapConfig: traps[3] (id 10001): sprite: no picture \"Sprites/Q/none\""},
      {"level numbering", [](auto& t) { t.files["Config/LevelConfig_2"]["levels"][2]["level"] = 4; },
       "Config/LevelConfig_2: levels[2] (level 4): level: levels must be numbered 1 to n in file order; expected 3"},
      {"runner with pictures", [](auto& t) { t.files["Config/LevelConfig_4"]["levels"][1]["trapTypes"] = "1/100"; },
       "Config/LevelConfig_4: levels[1] (level 2): trapTypes: a runner level cannot show picture questions (type 100)"},
      {"too few questions", [](auto& t) { t.files["Config/LevelConfig_3"]["levels"][2]["trapNum"] = 5; },
       "Config/LevelConfig_3: levels[2] (level 3): trapNum: 5 gates, but its types hold only 3 questions"},
      {"unknown type", [](auto& t) { t.files["Config/LevelConfig_1"]["levels"][0]["trapTypes"] = "1/7"; },
       "Config/LevelConfig_1: levels[0] (level 1): trapTypes: no question has type 7"},
      {"too short a list", [](auto& t) { t.files["Config/LevelConfig_1"]["levels"].erase(2); },
       "Config/LevelConfig_1: levels: a list needs more than 2 levels"},
      {"empty table", [](auto& t) { t.files["Config/NameConfig"]["names"] = json::array(); },
       "Config/NameConfig: names: the table is empty"},
      {"syntax error", [](auto& t) { t.files["Config/HandConfig"] = "{\"hands\": [}"; },
       "Config/HandConfig: JSON syntax error at byte"},
      {"template missing", [](auto& t) { t.templates.clear(); },
       "Config/BallConfig: balls[0] (id 1): prefab: no object template \"Prefabs/B/B1\""},
      {"starting ball missing", [](auto& t) { t.files["Config/BallConfig"]["balls"][0]["id"] = 2; },
       "Config/BallConfig: balls: the starting ball 1 is missing"},
      {"language key missing", [](auto& t) { t.languages["Russian"] = "txt_start=Старт\n"; },
       "Language/Russian: txt_unit_day: the key of English is missing"},
      {"language key extra", [](auto& t) { t.languages["Japanese"] += "txt_extra=x\n"; },
       "Language/Japanese: txt_extra: a key that English does not have"},
      {"a slash inside a translated option",
       [](auto& t) { t.files["Language/Questions/Spain"]["questions"]["10001"]["options"] = "Rojo/Azul/Verde/Rosa/claro"; },
       "Language/Questions/Spain: questions \"10001\": options: 5 options where English has 4 (is there a \"/\" inside an option?)"},
      {"a translated answer that is no option",
       [](auto& t) { t.files["Language/Questions/Spain"]["questions"]["10001"]["answers"] = "Azúl"; },
       "Language/Questions/Spain: questions \"10001\": options: answer \"Azúl\" is not spelled exactly like any option"},
      {"a repeated translated option",
       [](auto& t) { t.files["Language/Questions/Spain"]["questions"]["10001"]["options"] = "Rojo/Azul/Rojo/Rosa"; },
       "Language/Questions/Spain: questions \"10001\": options: option \"Rojo\" is listed twice"},
      {"word options left in English",
       [](auto& t) { t.files["Language/Questions/Spain"]["questions"]["10001"].erase("options"); },
       "Language/Questions/Spain: questions \"10001\": options: the English options \"Red/Blue/Green/Pink\" are words"},
      {"a translation of no English record",
       [](auto& t) { t.files["Language/Questions/Spain"]["questions"]["4711"] = {{"problem", "¿Qué?"}}; },
       "Language/Questions/Spain: questions \"4711\": no English question has this id"},
      {"a word question whose answer is no option",
       [](auto& t) { t.files["Language/Questions/Spain"]["wordQuestions"][0]["answers"] = "luz"; },
       "Language/Questions/Spain: wordQuestions[0] (id 95001): answers: answer \"luz\" is not spelled exactly like any option"},
      {"a word question with another language's id",
       [](auto& t) { t.files["Language/Questions/Spain"]["wordQuestions"][0]["id"] = 93001; },
       "Language/Questions/Spain: wordQuestions[0] (id 93001): id: word question ids of Spain are 95001 to 95999"},
      {"the longest option gives the answer away",
       [](auto& t) {
         // The 20 new questions have the longest option right; with question 10001, where it is
         // wrong, that makes 20 of 21, or 95 %. Questions with purely numeric options are not
         // counted. The number in each problem text keeps them from being reported as the same
         // question.
         for (int i = 0; i < 20; ++i)
           t.files["Config/TrapConfig"]["traps"].push_back(question(2001 + i, 1, "Which is warm " + std::to_string(i) + "?", "Lukewarm/Cold", "Lukewarm"));
       },
       "Config/TrapConfig: answers are given away: the single longest option is right in 20 of 21 text questions (95 %, at most 40 %)"},
      {"a question file out of shape", [](auto& t) { t.files["Language/Questions/Spain"] = json::array(); },
       "Language/Questions/Spain: the file must be a JSON object"},
  };
  for (const Case& c : cases) {
    ContentValidatorTest& t = *this;
    // The framework has already run SetUp once, and earlier rows have changed the maps and the
    // disk, so each row starts from a fresh valid set. The framework's own TearDown clears up
    // after the last row.
    TearDown();
    SetUp();
    c.breakIt(t);
    auto problems = validate();
    bool found = false;
    // One matching problem is enough, as a breakage can cause others: giving question 1002 the id
    // 1001 also leaves the translation "1002" without an English question.
    for (const auto& p : problems) found = found || p.rfind(c.expected, 0) == 0 || p.find(c.expected) != std::string::npos;
    // EXPECT and not ASSERT, so that one failing row does not hide the rows after it.
    EXPECT_TRUE(found) << c.what << ": expected \"" << c.expected << "\" among:\n"
                       << ::testing::PrintToString(problems);
  }
}

TEST_F(ContentValidatorTest, WhatFallsBackToEnglishIsAWarningThatShips) {
  files["Language/Questions/Spain"]["questions"].erase("1003");
  validate();  // writes the files
  engine::LogCapture quiet;
  // CheckContent is used here because its report includes warnings, which ValidateContent leaves
  // out: the untouched set lacks question files too, yet yields an empty list there.
  ContentReport report = CheckContent(root);
  EXPECT_FALSE(report.failed());
  std::vector<std::string> warnings;
  for (const ContentProblem& p : report.problems)
    if (p.warning) warnings.push_back(p.text());
  // These are compared whole, unlike the table's partial texts, so a change of wording or of a
  // count in the validator has to be repeated here.
  for (const char* expected :
       {"warning: Language/Questions/Spain: questions: 1 questions have no translation and show in English: 1003",
        "warning: Language/Questions/Spain: wordQuestions: 1 word questions; 40 keep them from repeating",
        "warning: Language/Questions/Japanese: the file is missing: players of this language see every question in English"})
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), expected), warnings.end()) << expected << " among:\n"
                                                                                      << ::testing::PrintToString(warnings);
  // The seven languages less English, which is the source and has no translation figures. A
  // language whose question file is missing still has an entry.
  ASSERT_EQ(report.languages.size(), 6u);
  for (const QuestionFileFigures& f : report.languages)
    if (f.language == "Spain") {
      EXPECT_TRUE(f.present);
      // 1001, 1002 and 10001 remain translated; 1003, erased above, is the one untranslated.
      EXPECT_EQ(f.translated, 3);
      EXPECT_EQ(f.untranslated, 1);
      EXPECT_EQ(f.wordQuestions, 1);
    }
}

TEST_F(ContentValidatorTest, GlyphsAreCheckedWhenAFontCheckIsGiven) {
  // Both keys stay, so the comparison with English finds nothing and only the glyph check can
  // object.
  languages["Japanese"] = "txt_start=スタート\ntxt_unit_day=日\n";
  for (const auto& [path, value] : files) write(root / (path + ".json"), value.dump());
  validate();  // writes the files
  ContentValidatorOptions options;
  // The callback returns the characters no font can draw, and an empty string when there are none.
  // This one pretends that a single character is missing, so the test needs no real font.
  options.missingGlyphs = [](const std::string& text) { return text.find("日") != std::string::npos ? std::string("日") : std::string(); };
  files["Language/Questions/Spain"]["questions"]["1003"]["problem"] = "¿日?";
  validate();
  engine::LogCapture quiet;
  auto problems = ValidateContent(root, options);
  // Stops the test on a wrong count, since the lines below index both entries. They also fix the
  // order: question files come before the language texts.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].text(), "Language/Questions/Spain: questions \"1003\": problem: no font of the game has the characters \"日\"");
  EXPECT_EQ(problems[1].text(), "Language/Japanese: line 2: txt_unit_day: no font of the game has the characters \"日\"");
}

TEST_F(ContentValidatorTest, AnOptionTooLongForItsGateIsRefused) {
  // Appended as the fifth record, hence traps[4] below. The short option is the right one, so the
  // record breaks no rule but the width.
  files["Config/TrapConfig"]["traps"].push_back(
      question(1004, 1, "Which word?", "Pneumonoultramicroscopicsilicovolcanoconiosis/Cat", "Cat"));
  validate();  // writes the files
  engine::LogCapture quiet;
  std::vector<std::string> problems;
  for (const auto& p : ValidateContent(root, GameFontOptions())) problems.push_back(p.text());
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  // The text ends after "0." so that the exact shrink factor, which depends on font measurements,
  // is left open.
  EXPECT_NE(problems[0].find("traps[4] (id 1004): options: option \"Pneumonoultramicroscopicsilicovolcanoconiosis\" "
                             "shrinks to 0."),
            std::string::npos)
      << problems[0];
  // Type 1 is drawn by levels of modes 1, 2 and 3, yet a single problem is expected, naming one
  // gate.
  EXPECT_NE(problems[0].find("on the mode 2 gate"), std::string::npos) << problems[0];  // the runner's lanes are the tighter fit
}

TEST_F(ContentValidatorTest, ATranslatedOptionTooLongForItsGateIsRefusedInItsLanguage) {
  // Still four options, with the answer Azul among them, so the count and spelling checks pass and
  // only the width is at fault.
  files["Language/Questions/Spain"]["questions"]["10001"]["options"] = "Rojo/Azul/Esternocleidomastoideo/Rosa";
  validate();  // writes the files
  engine::LogCapture quiet;
  std::vector<std::string> problems;
  for (const auto& p : ValidateContent(root, GameFontOptions())) problems.push_back(p.text());
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("Language/Questions/Spain: questions \"10001\": options: option \"Esternocleidomastoideo\" "
                             "shrinks to 0."),
            std::string::npos)
      << problems[0];
  // Question 10001 has type 100, which only the mode 1 level draws, so that gate is the one named.
  EXPECT_NE(problems[0].find("on the mode 1 gate"), std::string::npos) << problems[0];
}

}  // namespace

namespace {

// The content the game ships passes the same checks an author runs.
TEST(ShippedContentTest, PassesTheValidator) {
  engine::LogCapture quiet;
  // Reads the source tree's assets, not a temporary copy. Warnings are not returned, so questions
  // still waiting for a translation do not fail this test.
  auto problems = ValidateContent(std::filesystem::path(AA_SOURCE_DIR) / "assets", GameFontOptions());
  // Joined into one string so that a failure prints all the problems at once.
  std::string text;
  for (const auto& p : problems) text += p.text() + "\n";
  EXPECT_TRUE(problems.empty()) << text;
}

}  // namespace
