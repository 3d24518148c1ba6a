// Language files: flat key=value lines. Split at line feeds only (a carriage
// return stays part of its line), the key ends at the first "=", nothing is
// trimmed, a line without "=" is skipped, and a later line replaces an earlier
// one with the same key.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace LanguageText {

using Table = std::map<std::string, std::string, std::less<>>;

// Adds or replaces the pairs of `text` in `table`; returns how many lines held a pair.
int Load(std::string_view text, Table& table);

// Every "-" becomes a line break (the label format's way of writing one).
std::string WithLineBreaks(std::string_view text);

// Every occurrence of `from` replaced by `to`.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace LanguageText
