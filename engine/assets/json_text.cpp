#include "engine/assets/json_text.h"

namespace engine {

std::optional<nlohmann::json> parseJsonText(std::string_view text, const std::string& file, std::string* error) {
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_discarded()) return json;
  // Parse again with exceptions only to learn where the syntax broke.
  std::string message = file + ": not valid JSON";
  try {
    nlohmann::json again = nlohmann::json::parse(text);
    (void)again;
  } catch (const nlohmann::json::parse_error& e) {
    message = file + ": JSON syntax error at byte " + std::to_string(e.byte);
  }
  if (error) *error = message;
  return std::nullopt;
}

}  // namespace engine
