/*
 * Measures each non-English question file against the English bank and appends what it finds to a
 * shared problem list. CheckQuestionFiles first works out which modes draw each question type,
 * then reads and parses one file per language. A parsed file goes through four passes of a
 * LanguageChecker: translations, word questions, level supply and answer tells. The last two
 * passes judge the bank built by LanguageBank, so they see translated and replaced records
 * together. A file that is missing or does not parse skips the passes but still leaves an entry in
 * the returned figures.
 */
#include "tools/content_validator/question_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "data/content_text.h"
#include "data/gate_slots.h"
#include "match/option_label.h"
#include "tools/content_validator/answer_tells.h"

namespace {

// The languages other than English, and where each one's word question ids begin.
struct LanguageFile {
  const char* name;
  int32_t firstWordId;
};
// Each language owns a block of 999 ids from its first one: Chinese runs from 91001 to 91999, so
// the blocks cannot overlap. The name is also the last part of the resource path and the label in
// the figures.
const LanguageFile kLanguageFiles[] = {{"Chinese", 91001}, {"TraditionalChinese", 92001}, {"Japanese", 93001},
                                       {"Russian", 94001}, {"Spain", 95001}, {"Portugal", 96001}};
// Falling short of this count only warns: 39 word questions draw the warning, 40 do not.
constexpr int kWordQuestionsWanted = 40;

// Options without a letter (numbers, clock times, "<", "=") read the same in
// every language, so a translation may leave them out.
bool HasWords(const std::string& options) {
  // The loop reads bytes, not characters. Any byte from 0x80 up belongs to a multi-byte UTF-8
  // character and counts as a letter, so "12:30/4:15" has no words while an accented or Chinese
  // option does. The unsigned type matters, because isalpha is undefined for negative values.
  for (unsigned char c : options)
    if (std::isalpha(c) || c >= 0x80) return true;
  return false;
}

// Holds the context of one language so that the passes need only the parsed file and the figures.
// Apart from its own copy of the path, it keeps references, so the English bank, both maps, the
// options and the problem list must outlive it.
class LanguageChecker {
 public:
  LanguageChecker(const LanguageFile& language, const TrapConfig& english, const std::map<int, int>& slots,
                  const std::map<int, std::set<int>>& modes, const ContentValidatorOptions& options,
                  std::vector<ContentProblem>& problems)
      : file_(std::string("Language/Questions/") + language.name), language_(language), english_(english),
        slots_(slots), modes_(modes), options_(options), problems_(problems) {}

  void problem(const std::string& record, const std::string& field, const std::string& message, bool warning = false) {
    problems_.push_back({file_, record, field, message, warning});
  }

  void glyphs(const std::string& record, const std::string& field, const std::string& text) {
    if (!options_.missingGlyphs || text.empty()) return;
    std::string missing = options_.missingGlyphs(text);
    if (!missing.empty()) problem(record, field, "no font of the game has the characters \"" + missing + "\"");
  }

  // Every option label of the language's text, replayed on the gates of the
  // modes that draw the question's type: none may shrink below the floor.
  void labels(const std::string& record, const std::string& options, int32_t type) {
    // A type that no level draws has no entry here, so its labels are not measured: no gate would
    // show them.
    auto modes = modes_.find(type);
    if (!options_.labelScale || options.empty() || modes == modes_.end()) return;
    // The number of pieces goes into the scale as well as the text, because a gate with more
    // options shown can leave less room for each.
    std::vector<std::string> pieces = ContentText::Split(options);
    for (const std::string& o : pieces) {
      float smallest = 1;
      int at = 0;
      // Starts from full size and keeps the lowest scale. Modes come in ascending order and the
      // comparison is strict, so on a tie the lowest mode number is reported.
      for (int mode : modes->second) {
        float scale = options_.labelScale(o, mode, static_cast<int>(pieces.size()));
        if (scale < smallest) smallest = scale, at = mode;
      }
      if (smallest < OptionLabel::kFloor) {
        char figure[96];
        std::snprintf(figure, sizeof figure, "%.2f of its size on the mode %d gate (%.2f stays readable)",
                      static_cast<double>(smallest), at, static_cast<double>(OptionLabel::kFloor));
        problem(record, "options", "option \"" + o + "\" shrinks to " + figure + ": shorten it");
      }
    }
  }

  // Walks both ways: first from the file's entries to the English records, to judge what is there,
  // then from the English records to the file, to count what is absent. The two directions catch
  // different things, namely stale ids and untranslated questions.
  void translations(const QuestionLanguage& lang, QuestionFileFigures& figures) {
    std::map<int32_t, const TrapData*> byId;
    // emplace keeps the first record when an English id occurs twice, so a translation is compared
    // with that one.
    for (const TrapData& q : english_.traps) byId.emplace(q.id, &q);
    for (const auto& [id, text] : lang.questions) {
      std::string at = "questions \"" + std::to_string(id) + "\"";
      auto found = byId.find(id);
      if (found == byId.end()) {
        problem(at, "", "no English question has this id");
        continue;
      }
      const TrapData& q = *found->second;
      // Word questions depend on the language's own spelling, so they are replaced as a set rather
      // than translated one by one. An entry for one is an error and is not counted as translated.
      if (q.type == QuestionLanguage::kWordType) {
        problem(at, "", "an English word question (type 5); the language's own go in \"wordQuestions\"");
        continue;
      }
      if (text.problem.empty()) problem(at, "problem", "the question text is missing");
      // An empty result means the options agree with the English record; otherwise the text
      // returned is the message itself.
      std::string mismatch = QuestionOptionsMismatch(q, text);
      if (!mismatch.empty()) problem(at, "options", mismatch);
      // Leaving out the options is fine for "3/4/5", which reads the same everywhere, but not for
      // options made of words.
      if (text.options.empty() && HasWords(q.options))
        problem(at, "options", "the English options \"" + q.options + "\" are words: translate them, with \"answers\"");
      for (const std::string& o : ContentText::Split(text.options))
        if (!o.empty() && (o.front() == ' ' || o.back() == ' ')) problem(at, "options", "option \"" + o + "\" has blanks around it");
      glyphs(at, "problem", text.problem);
      glyphs(at, "options", text.options);
      labels(at, text.options, q.type);
      // Counts the entry even when problems were reported for it, since the figure tells how many
      // records have a translation, not how many are correct.
      ++figures.translated;
    }
    std::string missing;
    for (const TrapData& q : english_.traps) {
      // Type 5 is left out here as well, because its absence is judged by the wordQuestions pass.
      if (q.type == QuestionLanguage::kWordType || lang.Find(q.id)) continue;
      ++figures.untranslated;
      // Names at most 40 ids to keep the message short, while the count stays exact: with 45
      // untranslated questions it says 45, lists 40 and ends in an ellipsis.
      if (figures.untranslated <= 40) missing += (missing.empty() ? "" : ", ") + std::to_string(q.id);
    }
    if (figures.untranslated > 40) missing += ", …";
    if (figures.untranslated)
      problem("", "questions", std::to_string(figures.untranslated) + " questions have no translation and show in English: " + missing, true);
  }

  // Treats the language's own questions as complete records, since no English record stands behind
  // them to fill a gap. Uniqueness of ids and question texts is tracked across the whole list,
  // uniqueness of options within one question.
  void wordQuestions(const QuestionLanguage& lang, QuestionFileFigures& figures) {
    figures.wordQuestions = static_cast<int>(lang.wordQuestions.size());
    // Having none is a warning, and the remaining checks have nothing to look at.
    if (lang.wordQuestions.empty()) {
      problem("", "wordQuestions", "no word questions of the language's own: players see the English ones (type 5)", true);
      return;
    }
    if (figures.wordQuestions < kWordQuestionsWanted)
      problem("", "wordQuestions", std::to_string(figures.wordQuestions) + " word questions; " +
                                       std::to_string(kWordQuestionsWanted) + " keep them from repeating", true);
    std::set<int32_t> englishIds;
    for (const TrapData& q : english_.traps) englishIds.insert(q.id);
    std::set<int32_t> ids;
    std::set<std::string> problems;
    auto slotIt = slots_.find(QuestionLanguage::kWordType);
    // When the map has no entry for type 5, the duel gate's slot count serves as the limit.
    int maxSlots = slotIt == slots_.end() ? kDuelOptionSlots : slotIt->second;
    for (size_t i = 0; i < lang.wordQuestions.size(); ++i) {
      const TrapData& q = lang.wordQuestions[i];
      std::string at = "wordQuestions[" + std::to_string(i) + "] (id " + std::to_string(q.id) + ")";
      if (!ids.insert(q.id).second) problem(at, "id", "the id is used twice");
      if (englishIds.count(q.id)) problem(at, "id", "an English question has this id");
      // The upper bound is exclusive: for Russian, 94001 + 999 = 95000 is refused and 94999 is the
      // last id accepted.
      if (q.id < language_.firstWordId || q.id >= language_.firstWordId + 999)
        problem(at, "id", std::string("word question ids of ") + language_.name + " are " +
                              std::to_string(language_.firstWordId) + " to " + std::to_string(language_.firstWordId + 998));
      if (q.type != QuestionLanguage::kWordType) problem(at, "type", "word questions are type 5");
      if (q.problem.empty()) problem(at, "problem", "the question text is missing");
      else if (!problems.insert(q.problem).second) problem(at, "problem", "the same question is asked twice");
      if (!(q.length > 0)) problem(at, "length", "the gate's track length must be above 0");
      std::vector<std::string> options = ContentText::Split(q.options);
      // Filled while the options are checked and then used to look up the answers, so the option
      // loop has to run first.
      std::set<std::string> unique;
      for (const std::string& o : options) {
        if (o.empty()) problem(at, "options", "an empty option (a stray \"/\")");
        else if (o.front() == ' ' || o.back() == ' ') problem(at, "options", "option \"" + o + "\" has blanks around it");
        if (!unique.insert(o).second) problem(at, "options", "option \"" + o + "\" is listed twice");
      }
      if (options.size() < 2) problem(at, "options", "a question needs at least two options");
      if (static_cast<int>(options.size()) > maxSlots)
        problem(at, "options", std::to_string(options.size()) + " options, but the gates that draw type 5 have " +
                                   std::to_string(maxSlots) + " slots");
      std::vector<std::string> answers = ContentText::Split(q.answers);
      // The comparison is byte for byte, so a different capital or an extra blank in an answer is
      // enough to fail.
      for (const std::string& a : answers)
        if (!unique.count(a)) problem(at, "answers", "answer \"" + a + "\" is not spelled exactly like any option");
      // Two options with two answers are reported here. A single option is left to the check for
      // at least two.
      if (answers.size() >= options.size() && options.size() > 1)
        problem(at, "answers", "every option is correct, so the question asks nothing");
      glyphs(at, "problem", q.problem);
      glyphs(at, "options", q.options);
      labels(at, q.options, q.type);
    }
  }

  // Makes sure each level can fill its gates from this language's bank, whose type 5 supply may be
  // smaller than the English one.
  void levels(const QuestionLanguage& lang, const std::map<int, LevelConfig>& lists) {
    std::map<int, int> ofType;
    for (const TrapData& q : LanguageBank(english_, lang)) ++ofType[q.type];
    for (const auto& [n, list] : lists)
      for (const LevelData& level : list.levels) {
        auto types = ContentText::ParseIntList(level.trapTypes);
        if (!types) continue;
        // A type listed twice must not count its questions twice: type 5 named twice with 30
        // questions supplies 30, not 60.
        std::set<int> distinct(types->begin(), types->end());
        int available = 0;
        for (int t : distinct) available += ofType[t];
        if (available < level.trapNum)
          problem("", "wordQuestions", "level " + std::to_string(level.level) + " of list " + std::to_string(n) + " has " +
                                           std::to_string(level.trapNum) + " gates, but the language's questions of its types are " +
                                           std::to_string(available));
      }
  }

  // Measures the bank as the player gets it, translations included, because a translation can make
  // the right answer stand out by length where the English did not. These faults belong to the
  // bank as a whole, so they carry no record or field.
  void tells(const QuestionLanguage& lang, QuestionFileFigures& figures) {
    AnswerTells measured = MeasureAnswerTells(LanguageBank(english_, lang));
    figures.tells = DescribeAnswerTells(measured);
    for (const std::string& fault : AnswerTellFaults(measured)) problem("", "", "answers are given away: " + fault);
  }

  const std::string file_;

 private:
  const LanguageFile& language_;
  const TrapConfig& english_;
  const std::map<int, int>& slots_;
  const std::map<int, std::set<int>>& modes_;
  const ContentValidatorOptions& options_;
  std::vector<ContentProblem>& problems_;
};

}  // namespace

// Returns copies, leaving the English bank untouched for the next language. Records of a replaced
// type are dropped before the language's own are appended, so the two sets never mix.
std::vector<TrapData> LanguageBank(const TrapConfig& english, const QuestionLanguage& language) {
  std::vector<TrapData> bank;
  for (const TrapData& q : english.traps)
    if (!language.Replaces(q.type)) bank.push_back(language.Localized(q));
  bank.insert(bank.end(), language.wordQuestions.begin(), language.wordQuestions.end());
  return bank;
}

std::vector<QuestionFileFigures> CheckQuestionFiles(const engine::Resources& resources, const TrapConfig& english,
                                                    const std::map<int, LevelConfig>& lists,
                                                    const std::map<int, int>& slotsByType,
                                                    const ContentValidatorOptions& options,
                                                    std::vector<ContentProblem>& problems) {
  // Built once for all languages, since the level lists do not depend on the language. Levels
  // whose type list does not parse add nothing.
  std::map<int, std::set<int>> modes;  // the modes whose levels draw each type
  for (const auto& [n, list] : lists)
    for (const LevelData& level : list.levels)
      if (auto types = ContentText::ParseIntList(level.trapTypes))
        for (int type : *types) modes[type].insert(level.mode);
  std::vector<QuestionFileFigures> all;
  for (const LanguageFile& language : kLanguageFiles) {
    LanguageChecker check(language, english, slotsByType, modes, options, problems);
    // The reference holds only until the next emplace_back, which may move the vector's contents;
    // each round takes a fresh one.
    QuestionFileFigures& figures = all.emplace_back();
    figures.language = language.name;
    auto text = resources.readText(check.file_);
    if (!text) {
      check.problem("", "", "the file is missing: players of this language see every question in English", true);
      continue;
    }
    std::string error;
    auto parsed = QuestionLanguage::Parse(*text, check.file_, &error);
    if (!parsed) {
      // The parser's message may begin with the path, which the problem record already carries in
      // its file field. The 2 extra characters removed are the colon and the blank.
      if (error.rfind(check.file_ + ": ", 0) == 0) error.erase(0, check.file_.size() + 2);
      check.problem("", "", error);
      continue;
    }
    // Set only after a successful parse, so the counts mean something only when this is true.
    figures.present = true;
    check.translations(*parsed, figures);
    check.wordQuestions(*parsed, figures);
    check.levels(*parsed, lists);
    check.tells(*parsed, figures);
  }
  return all;
}
