// Checks the shipped content before it ships: every table parses and is
// complete, ids are unique, answers are options, levels are numbered and can
// draw enough questions, options fit the gates, pictures and item templates
// exist, language files carry exactly the English keys, the question files of
// every language stand in for the English bank, no bank gives its answers
// away by their rank or length, every text has glyphs in the game's fonts
// and option labels stay readable on their gates.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ContentProblem {
  std::string file;    // resource path, e.g. "Config/TrapConfig"
  std::string record;  // e.g. "traps[3] (id 1004)", or "" for the whole file
  std::string field;   // e.g. "answers", or ""
  std::string message;
  // A warning ships (the game falls back, e.g. to the English question) but
  // wants an author's look; everything else stops the content from shipping.
  bool warning = false;
  std::string text() const;
};

// What the validator measured of one language's questions.
struct QuestionFileFigures {
  std::string language;
  bool present = false;
  int translated = 0;      // English records with an entry
  int untranslated = 0;    // English records (type 5 aside) without one
  int wordQuestions = 0;
  std::string tells;       // DescribeAnswerTells of the language's bank
};

struct ContentReport {
  std::vector<ContentProblem> problems;  // errors and warnings
  std::string englishTells;  // DescribeAnswerTells of the English bank
  std::vector<QuestionFileFigures> languages;
  bool failed() const;
};

struct ContentValidatorOptions {
  // Why the picture at a resource path cannot be shown, or nothing when it can.
  // The default reads the PNG header: it must exist and be at most 4096 × 4096.
  std::function<std::optional<std::string>(const std::string& path)> checkPicture;
  // Why the object template at a resource path cannot be used, or nothing.
  // The default checks that the file exists and is a JSON object.
  std::function<std::optional<std::string>(const std::string& path)> checkTemplate;
  // The characters of `text` that no font of the game has (UTF-8), or "".
  // Without it the glyph check is skipped.
  std::function<std::string(const std::string& text)> missingGlyphs;
  // The scale of the design size at which an option label shows on a gate of
  // `mode` with `shown` options (OptionLabel::Scale). Without it the label
  // floor is not checked.
  std::function<float(const std::string& option, int mode, int shown)> labelScale;
};

// One option label as the gates would show it at its smallest.
struct LabelFit {
  int id = 0;  // of the question
  std::string option;
  int mode = 0;  // the mode whose gate shows it smallest
  float scale = 1;
};

// Every option of the English bank under `assetsRoot` with its smallest label
// scale over the modes that draw the question, smallest first.
std::vector<LabelFit> ReplayLabels(const std::filesystem::path& assetsRoot);

// The options of a real check: pictures and templates as above, glyphs against
// the fonts the game ships.
ContentValidatorOptions GameFontOptions();

// Every problem found in the content under `assetsRoot` (the assets folder),
// with the figures measured on the way.
ContentReport CheckContent(const std::filesystem::path& assetsRoot, const ContentValidatorOptions& options = {});
// The errors alone (no warnings).
std::vector<ContentProblem> ValidateContent(const std::filesystem::path& assetsRoot,
                                            const ContentValidatorOptions& options = {});
