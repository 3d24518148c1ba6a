/*
 * Reads translated question texts from JSON and lays them over the English records. Parse returns
 * a complete result or nothing, and does not compare with English. Localized does that on each
 * call through QuestionOptionsMismatch, and hands back the English record unchanged when the
 * translation does not fit.
 */
#include "data/question_language.h"

#include <algorithm>
#include <set>

#include "data/content_text.h"
#include "engine/assets/json_mapper.h"

namespace {

// Lets the JSON mapper fill the word questions as ordinary TrapData records from the root object.
struct WordQuestionList {
  std::vector<TrapData> wordQuestions;
  template <class T>
  static void describeFields(T& t) { t.field("wordQuestions", &WordQuestionList::wordQuestions); }
};

bool Fail(std::string* error, const std::string& file, const std::string& what) {
  if (error) *error = file + ": " + what;
  return false;
}

// A missing member is fine and leaves out as it was; only a member that is present but not a
// string fails.
bool ReadText(const engine::Json& entry, const char* member, std::string& out) {
  if (!entry.contains(member)) return true;
  if (!entry[member].is_string()) return false;
  out = entry[member].get<std::string>();
  return true;
}

}  // namespace

std::optional<QuestionLanguage> QuestionLanguage::Parse(std::string_view json, const std::string& file, std::string* error) {
  auto root = engine::parseJsonText(json, file, error);
  if (!root) return std::nullopt;
  if (!root->is_object()) {
    Fail(error, file, "the file must be a JSON object");
    return std::nullopt;
  }
  QuestionLanguage out;
  if (root->contains("questions")) {
    const engine::Json& questions = (*root)["questions"];
    if (!questions.is_object()) {
      Fail(error, file, "\"questions\" must be an object keyed by question id");
      return std::nullopt;
    }
    for (const auto& [key, entry] : questions.items()) {
      auto id = ContentText::ParseInt(key);
      QuestionText text;
      // The order matters: the members are read only once the entry is known to be an object.
      bool ok = id && entry.is_object() && ReadText(entry, "problem", text.problem) &&
                ReadText(entry, "options", text.options) && ReadText(entry, "answers", text.answers);
      if (!ok) {
        Fail(error, file, "questions: \"" + key + "\" must be an id with an object of texts (problem, options, answers)");
        return std::nullopt;
      }
      out.questions[*id] = std::move(text);
    }
  }
  engine::Resources none{std::filesystem::path()};
  auto words = engine::readJsonValue<WordQuestionList>(*root, none, file, error);
  if (!words) return std::nullopt;
  out.wordQuestions = std::move(words->wordQuestions);
  return out;
}

// The pointer leads into questions, so it must not be kept beyond this object's life; nullptr
// means the id has no translation.
const QuestionText* QuestionLanguage::Find(int32_t id) const {
  auto it = questions.find(id);
  return it == questions.end() ? nullptr : &it->second;
}

std::string QuestionOptionsMismatch(const TrapData& english, const QuestionText& text) {
  // True when exactly one of the two is empty.
  if (text.options.empty() != text.answers.empty()) return "\"options\" and \"answers\" go together or not at all";
  if (text.options.empty()) return "";
  std::vector<std::string> options = ContentText::Split(text.options);
  size_t englishCount = ContentText::Split(english.options).size();
  // A "/" inside an option splits it: with "km/h" among three options, four are counted.
  if (options.size() != englishCount)
    return std::to_string(options.size()) + " options where English has " + std::to_string(englishCount) +
           " (is there a \"/\" inside an option?)";
  // Serves twice: it finds duplicate options here and looks up the answers below.
  std::set<std::string> unique;
  for (const std::string& o : options) {
    if (o.empty()) return "an empty option (a stray \"/\")";
    if (!unique.insert(o).second) return "option \"" + o + "\" is listed twice";
  }
  std::vector<std::string> answers = ContentText::Split(text.answers);
  if (answers.size() != ContentText::Split(english.answers).size())
    return std::to_string(answers.size()) + " answers where English has " +
           std::to_string(ContentText::Split(english.answers).size());
  // The comparison is exact, so a different case or an extra blank makes an answer fail.
  for (const std::string& a : answers)
    if (!unique.count(a)) return "answer \"" + a + "\" is not spelled exactly like any option";
  return "";
}

TrapData QuestionLanguage::Localized(const TrapData& english) const {
  const QuestionText* text = Find(english.id);
  // Without a translated problem the English record is used whole, even if options were
  // translated.
  if (!text || text->problem.empty() || !QuestionOptionsMismatch(english, *text).empty()) return english;
  TrapData out = english;
  out.problem = text->problem;
  // When the translation has no options, the English options and answers both stay. The two are
  // replaced only together, so each answer still matches an option.
  if (!text->options.empty()) {
    out.options = text->options;
    out.answers = text->answers;
  }
  return out;
}
