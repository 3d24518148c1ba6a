// One language's questions laid over the English bank (Config/TrapConfig):
// translated texts keyed by the English record's id, and the language's own
// word questions, which take the place of the English type-5 records (plurals
// and rhymes of English words mean nothing in another language). Saves and
// level lists only ever name English ids and types, so they stay valid.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/content_records.h"

struct QuestionText {
  std::string problem;
  std::string options;  // "" when the English options stand (numbers)
  std::string answers;
};

class QuestionLanguage {
 public:
  static constexpr int32_t kWordType = 5;

  // The file "Language/Questions/<language>" parsed; nothing with `error`
  // naming the member when it is not in the agreed shape.
  static std::optional<QuestionLanguage> Parse(std::string_view json, const std::string& file, std::string* error);

  // The record as this language shows it. The English options stay when the
  // language gives none, and the whole English record stays when the
  // language's options do not match it (another count, an answer that is not
  // an option), so a bad entry never shows a gate that cannot be solved.
  TrapData Localized(const TrapData& english) const;
  // Whether the English records of `type` give way to the language's own.
  bool Replaces(int32_t type) const { return type == kWordType && !wordQuestions.empty(); }

  const QuestionText* Find(int32_t id) const;
  bool empty() const { return questions.empty() && wordQuestions.empty(); }

  std::map<int32_t, QuestionText> questions;
  std::vector<TrapData> wordQuestions;
};

// Whether a translation's options and answers can stand in for the English
// record's: as many options, no empty or repeated one, and every answer one
// of them. Empty when they can, else the reason.
std::string QuestionOptionsMismatch(const TrapData& english, const QuestionText& text);
