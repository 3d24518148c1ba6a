/*
 * Splits the query at each '&', decodes key and value separately, and keeps a pair only when its
 * key stands in one of two fixed lists, so nothing else in the address reaches the option parser.
 * The list a key is in decides the result's shape: a flag gives one argument, a valued key two.
 * Arguments keep the query's order, and a repeated key is passed on as often as it appears.
 */
#include "app/query_options.h"

#include <array>

namespace app {
namespace {

constexpr std::array<std::string_view, 2> kFlags = {"autoplay", "play"};
constexpr std::array<std::string_view, 3> kValued = {"seed", "levels", "skill"};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A malformed escape stays as it was: the option parser then says what is wrong.
std::string decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
      // "%41" becomes 4 * 16 + 1 = 65, the letter A.
      out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

template <size_t N>
bool contains(const std::array<std::string_view, N>& list, std::string_view key) {
  for (std::string_view k : list)
    if (k == key) return true;
  return false;
}

}  // namespace

std::vector<std::string> argumentsFromQuery(std::string_view query) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  std::vector<std::string> args;
  while (!query.empty()) {
    size_t end = query.find('&');
    std::string_view pair = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    size_t eq = pair.find('=');
    // Splitting comes before decoding, so an escaped "%26" or "%3D" stays inside its key or value
    // instead of cutting it.
    std::string key = decode(pair.substr(0, eq));
    std::string value = eq == std::string_view::npos ? std::string() : decode(pair.substr(eq + 1));
    if (contains(kFlags, key)) {
      if (value.empty() || value == "1" || value == "true") args.push_back("--" + key);
    } else if (contains(kValued, key)) {
      // The value is pushed even when empty, so that the option after it is not taken for this
      // one's value.
      args.push_back("--" + key);
      args.push_back(value);
    }
  }
  return args;
}

}  // namespace app
