// Settings of the attribution SDK: its developer key and the application
// identifiers. The defaults are the development configuration's values; a
// release build reads its own from configuration. The key is a secret: it is
// only ever shown masked.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct AnalyticsSettings {
  // A 22-character token of letters and digits.
  std::string appKey = "DevKeyAnswerArena00001";
  std::string appIdAndroid = "com.answerarena.dev";
  std::string appIdIos = "id0000000000";

  // Reads "appKey", "appID_Android" and "appID_IOS" from a JSON object; a bad
  // member is logged (naming `source`) and the default stays.
  bool applyJson(std::string_view text, std::string_view source);
  static bool isValidKey(std::string_view key);
};

// "De******************01": the first and last two characters, the rest
// starred; all stars when the text is shorter than 8.
std::string maskSecret(std::string_view secret);

}  // namespace engine
