// SystemLocale: locale text to language code, and which variable wins.
#include "engine/device/system_locale.h"

#include <gtest/gtest.h>

#include <map>

namespace engine {
namespace {

// Locale names are reduced to a language code, and a made-up environment decides which name is
// used. fromEnvironment gets its variables through a lookup function, so the tests never touch the
// process's own environment. An unusable name gives an empty code, which fromEnvironment turns
// into en.
TEST(SystemLocale, LanguageCodeTable) {
  // In this table only Chinese keeps a region: HK, MO and Hant give zh_TW, while SG, Hans and bare
  // zh give zh_CN. Two or three letters are accepted as a language, so ast passes and e or engl
  // does not.
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "en"},     {"en_GB", "en"},          {"en", "en"},
      {"en-US", "en"},           {"EN_us.utf8", "en"},     {"zh_CN.UTF-8", "zh_CN"},
      {"zh_SG", "zh_CN"},        {"zh", "zh_CN"},          {"zh_TW.Big5", "zh_TW"},
      {"zh_HK.UTF-8", "zh_TW"},  {"zh_MO", "zh_TW"},       {"zh-Hant-TW", "zh_TW"},
      {"zh-Hant", "zh_TW"},      {"zh-Hans-CN", "zh_CN"},  {"es_ES@euro", "es"},
      {"es_MX.UTF-8", "es"},     {"pt_BR.UTF-8", "pt"},    {"pt_PT", "pt"},
      {"ru_RU.KOI8-R", "ru"},    {"ja_JP.eucJP", "ja"},    {"de_DE.UTF-8", "de"},
      {"ast_ES", "ast"},
      // No language named: empty, so the caller falls back.
      {"C", ""},                 {"C.UTF-8", ""},          {"POSIX", ""},
      {"", ""},                  {"e", ""},                {"engl_US", ""},
      {"12_US", ""},             {"en__US", ""},           {"en_U S", ""},
      {"en_US/../x", ""},
  };
  for (const auto& [locale, expected] : cases) {
    EXPECT_EQ(SystemLocale::languageCode(locale), expected) << '"' << locale << '"';
  }
}

TEST(SystemLocale, EnvironmentPrecedence) {
  using Env = std::map<std::string, std::string>;
  // LC_ALL wins over LC_MESSAGES, which wins over LANG. LANGUAGE is a list searched in order: with
  // :bad!:pt_BR an empty and a malformed entry are skipped and the result is pt.
  const struct {
    Env env;
    const char* expected;
  } cases[] = {
      {{}, "en"},
      {{{"LANG", "ru_RU.UTF-8"}}, "ru"},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "ja"},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}, {"LC_ALL", "es_ES.UTF-8"}}, "es"},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", ""}}, "ru"},  // set but empty counts as unset
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "zh_TW:en"}}, "zh_TW"},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ":bad!:pt_BR"}}, "pt"},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ""}}, "en"},
      // LANGUAGE is ignored under the C locale, as glibc does.
      {{{"LC_ALL", "C"}, {"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "ja"}}, "en"},
      {{{"LANGUAGE", "ja"}}, "en"},
      {{{"LANG", "garbage!"}}, "en"},
  };
  for (const auto& c : cases) {
    // Behaves like getenv: null for a missing name, and a pointer into the map, perhaps to empty
    // text, for a set one.
    auto lookup = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    std::string shown;
    for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
    EXPECT_EQ(SystemLocale::fromEnvironment(lookup), c.expected) << shown;
  }
}

}  // namespace
}  // namespace engine
