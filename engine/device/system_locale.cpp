// Locale text to language code.
#include "engine/device/system_locale.h"

#include <cstdlib>
#include <vector>

namespace engine {

namespace {

// Turns a locale name, given as text or found through environment variables, into a short language
// code. The environment path picks one locale, passes it through languageCode, and lets a LANGUAGE
// entry override it only when that gave a code. These helpers compare ASCII ranges directly, so
// the result does not depend on the C locale the process has set.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAlnum(char c) { return isAlpha(c) || (c >= '0' && c <= '9'); }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower(c);
  return out;
}

}  // namespace

std::string SystemLocale::languageCode(std::string_view locale) {
  // Drop the encoding and the modifier: "ca_ES.UTF-8@valencia" -> "ca_ES".
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string_view> parts;
  // "zh-Hant-HK" gives "zh", "Hant" and "HK". One trailing separator leaves nothing to push, so
  // "en_" is read as "en", while "en__US" gives an empty part and is rejected below.
  while (!locale.empty()) {
    size_t cut = locale.find_first_of("_-");
    parts.push_back(locale.substr(0, cut));
    if (cut == std::string_view::npos) break;
    locale.remove_prefix(cut + 1);
  }
  if (parts.empty()) return {};
  const std::string language = lowered(parts[0]);
  // The length rules out "C" (one letter) and "POSIX" (five).
  if (language.size() < 2 || language.size() > 3) return {};
  for (char c : language) {
    if (!isAlpha(c)) return {};
  }
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i].empty()) return {};
    for (char c : parts[i]) {
      if (!isAlnum(c)) return {};
    }
  }
  if (language != "zh") return language;
  // Chinese splits by script: Traditional in Taiwan, Hong Kong and Macau, or
  // when the script says so; Simplified otherwise.
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string part = lowered(parts[i]);
    if (part == "hant" || part == "tw" || part == "hk" || part == "mo") return "zh_TW";
  }
  return "zh_CN";
}

std::string SystemLocale::fromEnvironment(const Lookup& lookup) {
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = lookup(name);
    // An empty variable counts as unset. The first non-empty one ends the search, even if it names
    // no language.
    if (value && *value) {
      locale = value;
      break;
    }
  }
  const std::string code = languageCode(locale);
  if (code.empty()) return kFallbackLanguage;  // "C" or unset: LANGUAGE is ignored too
  if (const char* list = lookup("LANGUAGE")) {
    std::string_view rest = list;
    while (!rest.empty()) {
      size_t colon = rest.find(':');
      std::string entry = languageCode(rest.substr(0, colon));
      // Unusable entries are skipped: "C:de" gives "de".
      if (!entry.empty()) return entry;
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  return code;
}

std::string SystemLocale::fromEnvironment() {
  return fromEnvironment([](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

}  // namespace engine
