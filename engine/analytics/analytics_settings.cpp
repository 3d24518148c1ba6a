// AnalyticsSettings and the masked form of secrets.
#include "engine/analytics/analytics_settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include "engine/assets/json_text.h"
#include "engine/core/log.h"

namespace engine {

// Checks and reads the attribution settings and masks secrets for display. applyJson() overwrites
// a field only when its member passes the checks, so defaults survive bad input. The cast to
// unsigned char is needed because isalnum is undefined for negative values.
bool AnalyticsSettings::isValidKey(std::string_view key) {
  return key.size() == 22 &&
         std::all_of(key.begin(), key.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

bool AnalyticsSettings::applyJson(std::string_view text, std::string_view source) {
  auto parsed = parseJsonText(text, std::string(source), nullptr);
  // Text that does not parse becomes a null value, which then fails the object check like any
  // other wrong type.
  nlohmann::json json = parsed ? std::move(*parsed) : nlohmann::json();
  if (!json.is_object()) {
    log::warn("analytics settings: %.*s is not a JSON object; the defaults stay", static_cast<int>(source.size()),
              source.data());
    return false;
  }
  auto read = [&](const char* name, std::string* field, bool key) {
    // A missing member is not an error and logs nothing.
    if (!json.contains(name)) return;
    const auto& v = json[name];
    if (!v.is_string() || v.get<std::string>().empty() || (key && !isValidKey(v.get<std::string>()))) {
      // Never echo the value: it may be the key.
      log::warn("analytics settings: %.*s: \"%s\" is not %s; the default stays", static_cast<int>(source.size()),
                source.data(), name, key ? "a 22-character token of letters and digits" : "a non-empty text");
      return;
    }
    *field = v.get<std::string>();
  };
  read("appKey", &appKey, true);
  read("appID_Android", &appIdAndroid, false);
  read("appID_IOS", &appIdIos, false);
  // True means the text was an object, even if some members were rejected.
  return true;
}

std::string maskSecret(std::string_view secret) {
  // At 8 characters four are shown and four starred; anything shorter would reveal over half.
  if (secret.size() < 8) return std::string(secret.size(), '*');
  std::string out(secret.size(), '*');
  out[0] = secret[0];
  out[1] = secret[1];
  out[secret.size() - 2] = secret[secret.size() - 2];
  out[secret.size() - 1] = secret[secret.size() - 1];
  return out;
}

}  // namespace engine
