// Checks the per-language question files (Language/Questions/<language>)
// against the English bank: every translation can stand in for its record,
// the word questions are complete records, every text has glyphs, and the
// language's bank as a player meets it gives no answers away. Records a
// language leaves out show in English; that is a warning, not a fault.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "data/content_records.h"
#include "data/question_language.h"
#include "engine/assets/resources.h"
#include "tools/content_validator/content_validator.h"


// `slotsByType`: the fewest option slots among the modes that draw each type.
std::vector<QuestionFileFigures> CheckQuestionFiles(const engine::Resources& resources, const TrapConfig& english,
                                                    const std::map<int, LevelConfig>& lists,
                                                    const std::map<int, int>& slotsByType,
                                                    const ContentValidatorOptions& options,
                                                    std::vector<ContentProblem>& problems);

// The bank a player of the language meets: English records with the
// translations laid over them, the language's word questions in place of type 5.
std::vector<TrapData> LanguageBank(const TrapConfig& english, const QuestionLanguage& language);
