// Checks the shipped content before it ships: every table parses and is
// complete, ids are unique, answers are options, levels are numbered and can
// draw enough questions, options fit the gates, pictures and item templates
// exist, language files carry exactly the English keys, and every text has
// glyphs in the game's fonts.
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
  std::string text() const;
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
};

// The options of a real check: pictures and templates as above, glyphs against
// the fonts the game ships.
ContentValidatorOptions GameFontOptions();

// Every problem found in the content under `assetsRoot` (the assets folder).
std::vector<ContentProblem> ValidateContent(const std::filesystem::path& assetsRoot,
                                            const ContentValidatorOptions& options = {});
