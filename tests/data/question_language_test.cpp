// A language's questions over the English bank: the file's shape, what a
// player of the language sees of each record, and the draw in that language.
#include <gtest/gtest.h>

#include <set>

#include "data/question_language.h"
#include "data/ui_config.h"

namespace {

// Lays parsed language files over an English question bank and checks which text a player gets to
// see. Record builds the English side and kSpanish holds the translated side; the two meet by
// question id. The first test asks Localized directly, the second feeds Parse texts it must
// refuse, and the last puts bank and language into UI_Config's static members and draws through
// GetTrapDataList. Those statics outlive a test, so whoever changes them has to put the saved
// copies back.
TrapData Record(int32_t id, int32_t type, std::string problem, std::string options, std::string answers) {
  TrapData t;
  t.id = id;
  t.type = type;
  t.problem = std::move(problem);
  t.options = std::move(options);
  t.answers = std::move(answers);
  t.length = 12;
  return t;
}

// Each id stands for one outcome in the table below: 2001 brings only a problem, 2005 is complete,
// 2006 has two options against three in English, 2007 names "Cera", which is not among its
// options, and 2008 has an empty problem. The word question has type 5, which is what makes
// Replaces(5) true.
const char* kSpanish = R"({
  "questions": {
    "2001": { "problem": "¿Cuántos días tiene una semana?" },
    "2005": { "problem": "¿De qué color es un plátano maduro?", "options": "Amarillo/Azul/Rojo", "answers": "Amarillo" },
    "2006": { "problem": "¿Qué viene después del lunes?", "options": "Martes/Domingo", "answers": "Martes" },
    "2007": { "problem": "¿Qué hacen las abejas?", "options": "Miel/Leche/Seda", "answers": "Cera" },
    "2008": { "problem": "" }
  },
  "wordQuestions": [
    { "id": 95001, "type": 5, "problem": "¿El plural de «luz»?", "options": "luces/luzes/luzs", "answers": "luces",
      "length": 12, "sprite": "", "prefabType": 4, "prefab": "" }
  ]
})";

TEST(QuestionLanguageTest, EachRecordShowsTheTranslationThatCanStandInForItAndEnglishOtherwise) {
  std::string error;
  auto lang = QuestionLanguage::Parse(kSpanish, "Language/Questions/Spain", &error);
  ASSERT_TRUE(lang) << error;
  struct Case {
    const char* what;
    TrapData english;
    const char* problem;
    const char* options;
    const char* answers;
  };
  const Case cases[] = {
      {"numbers stay the English ones", Record(2001, 2, "How many days are in a week?", "7/5/8", "7"),
       "¿Cuántos días tiene una semana?", "7/5/8", "7"},
      {"words are translated", Record(2005, 2, "What colour is a ripe banana?", "Yellow/Blue/Red", "Yellow"),
       "¿De qué color es un plátano maduro?", "Amarillo/Azul/Rojo", "Amarillo"},
      {"another count of options keeps English",
       Record(2006, 2, "Which day comes after Monday?", "Tuesday/Sunday/Friday", "Tuesday"),
       "Which day comes after Monday?", "Tuesday/Sunday/Friday", "Tuesday"},
      {"an answer that is no option keeps English", Record(2007, 2, "What do bees make?", "Honey/Milk/Silk", "Honey"),
       "What do bees make?", "Honey/Milk/Silk", "Honey"},
      {"an empty text keeps English", Record(2008, 2, "What is frozen water called?", "Ice/Steam", "Ice"),
       "What is frozen water called?", "Ice/Steam", "Ice"},
      {"a record the file leaves out is English", Record(3001, 3, "What do plants need?", "Light/Dark", "Light"),
       "What do plants need?", "Light/Dark", "Light"},
  };
  for (const Case& c : cases) {
    TrapData shown = lang->Localized(c.english);
    EXPECT_EQ(shown.problem, c.problem) << c.what;
    EXPECT_EQ(shown.options, c.options) << c.what;
    EXPECT_EQ(shown.answers, c.answers) << c.what;
    // Translation may change texts only; id and type stay those of the English record even when
    // all three texts were replaced.
    EXPECT_EQ(shown.id, c.english.id) << c.what;
    EXPECT_EQ(shown.type, c.english.type) << c.what;
  }
  EXPECT_TRUE(lang->Replaces(5));
  // Entries under "questions" translate single records, so type 2 is not replaced although 2005 is
  // such a record; only a type found in wordQuestions gives up its English records.
  EXPECT_FALSE(lang->Replaces(2));
  ASSERT_EQ(lang->wordQuestions.size(), 1u);
  EXPECT_EQ(lang->wordQuestions[0].answers, "luces");
}

TEST(QuestionLanguageTest, AFileOutOfShapeIsRefusedWithItsReason) {
  // The second member is a fragment looked for inside the error, so the wording around it can
  // change without breaking a case. Bad entries have to name their key, as "x12" and "12" do.
  const std::pair<const char*, const char*> cases[] = {
      {"[1, 2]", "must be a JSON object"},
      {R"({"questions": []})", "keyed by question id"},
      {R"({"questions": {"x12": {"problem": "a"}}})", "\"x12\""},
      {R"({"questions": {"12": {"problem": 5}}})", "\"12\""},
      {R"({"wordQuestions": [{"id": "one"}]})", "id"},
      {R"({"questions": {)", "syntax"},
  };
  for (const auto& [text, reason] : cases) {
    std::string error;
    EXPECT_FALSE(QuestionLanguage::Parse(text, "Language/Questions/Spain", &error)) << text;
    EXPECT_NE(error.find(reason), std::string::npos) << text << " gave: " << error;
  }
  // A null error pointer is accepted. "{}" is a valid file without content, so the result holds a
  // value and only its own empty() is true.
  auto empty = QuestionLanguage::Parse("{}", "f", nullptr);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_FALSE(empty->Replaces(5)) << "without word questions of its own the English ones stay";
}

TEST(QuestionLanguageTest, TheDrawInALanguageTakesItsWordQuestionsAndTranslatesTheRest) {
  TrapConfig savedBank = UI_Config::trapConfig;
  QuestionLanguage savedLang = UI_Config::questionLanguage;
  UI_Config::trapConfig.traps = {Record(2005, 2, "What colour is a ripe banana?", "Yellow/Blue/Red", "Yellow"),
                                 Record(5001, 5, "Opposite of hot?", "Cold/Warm", "Cold"),
                                 Record(5002, 5, "Opposite of big?", "Small/Tall", "Small")};
  UI_Config::questionLanguage = *QuestionLanguage::Parse(kSpanish, "f", nullptr);
  std::vector<TrapData> drawn;
  // Five are asked for but only 2005 and 95001 can be drawn, so the draw returns both and the
  // check does not hang on the random order.
  UI_Config::GetTrapDataList({"2", "5"}, 5, drawn);
  std::set<std::string> problems;
  for (const TrapData& t : drawn) problems.insert(t.problem);
  EXPECT_EQ(problems, (std::set<std::string>{"¿De qué color es un plátano maduro?", "¿El plural de «luz»?"}))
      << "the English word questions give way, and only the language's own are drawn";

  UI_Config::questionLanguage = {};  // English
  // The vector still holds the Spanish draw; a size of 2 rather than 4 shows that GetTrapDataList
  // replaces its content instead of adding to it.
  UI_Config::GetTrapDataList({"5"}, 5, drawn);
  EXPECT_EQ(drawn.size(), 2u);
  UI_Config::trapConfig = savedBank;
  UI_Config::questionLanguage = savedLang;
}

}  // namespace
