// The player's language from the process locale, as a short code the game
// maps to its languages: "zh_CN", "zh_TW", or a bare language ("en", "es",
// "pt", "ru", "ja", ...). Works from environment variables alone, so it needs
// no window.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SystemLocale {
 public:
  // Used when the locale names no language (unset, "C", "POSIX").
  static constexpr const char* kFallbackLanguage = "en";

  // "zh_CN.UTF-8" -> "zh_CN", "zh_HK" -> "zh_TW", "pt_BR" -> "pt",
  // "en-US" -> "en". Empty for "C", "POSIX" and text that is not a locale.
  static std::string languageCode(std::string_view locale);

  // Returns the variable's value, or null when unset.
  using Lookup = std::function<const char*(const char* name)>;
  // glibc's order for messages: LANGUAGE (a colon list, honoured only when
  // the locale is not "C"), then the first set of LC_ALL, LC_MESSAGES, LANG.
  static std::string fromEnvironment(const Lookup& lookup);
  // The same, from this process's environment.
  static std::string fromEnvironment();
};

}  // namespace engine
