/*
 * Reads key=value lines into a table and replaces text by plain search.
 */
#include "data/language_text.h"

namespace LanguageText {

int Load(std::string_view text, Table& table) {
  int pairs = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    size_t equals = line.find('=');
    if (equals != std::string_view::npos) {
      table.insert_or_assign(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
      // Counts lines, not distinct keys, so a repeated key counts each time.
      ++pairs;
    }
    start = end + 1;
  }
  return pairs;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty search text would match without moving start forward, and the loop would never end.
  if (from.empty()) return std::string(text);
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t hit = text.find(from, start);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(start, hit - start)).append(to);
    // The search goes on behind the hit in the source, so inserted text is not searched again and
    // replacing "a" by "aa" ends.
    start = hit + from.size();
  }
  out.append(text.substr(start));
  return out;
}

std::string WithLineBreaks(std::string_view text) { return ReplaceAll(text, "-", "\n"); }

}  // namespace LanguageText
