/*
 * Splits and converts packed text fields with from_chars and to_chars, which ignore the locale.
 * The parsers take a text only when it is used up to its last character.
 */
#include "data/content_text.h"

#include <charconv>
#include <cmath>

namespace ContentText {

std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t slash = text.find('/', start);
    if (slash == std::string_view::npos) {
      // The rest after the last slash is added even when empty, so "" gives one empty piece and
      // "1//4" gives three.
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, slash - start));
    start = slash + 1;
  }
}

std::optional<int32_t> ParseInt(std::string_view text) {
  // from_chars refuses a leading "+", so one is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value outside the int32_t range sets ec and gives nothing.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseDouble(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  // The fixed format stops at an exponent, so "1e5" fails the end test below; "inf" and "nan" do
  // parse and need the isfinite test.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<std::vector<int32_t>> ParseIntList(std::string_view text) {
  std::vector<int32_t> values;
  for (const std::string& piece : Split(text)) {
    auto value = ParseInt(piece);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

std::string FormatDouble(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace ContentText
