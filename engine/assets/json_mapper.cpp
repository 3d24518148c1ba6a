#include "engine/assets/json_mapper.h"

namespace engine::detail {

std::string recordLabel(const std::string& list, size_t index, const Json& entry) {
  std::string label = list + "[" + std::to_string(index) + "]";
  if (entry.is_object()) {
    for (const char* key : {"id", "level"}) {
      auto it = entry.find(key);
      if (it != entry.end() && it->is_number_integer()) {
        label += std::string(" (") + key + " " + std::to_string(it->get<int64_t>()) + ")";
        break;
      }
    }
  }
  return label;
}

std::optional<Json> parseJsonText(std::string_view text, const std::string& file, std::string* error) {
  Json json = Json::parse(text, nullptr, false);
  if (!json.is_discarded()) return json;
  std::string message = file + ": not valid JSON";
  try {
    Json again = Json::parse(text);
    (void)again;
  } catch (const Json::parse_error& e) {
    message = file + ": JSON syntax error at byte " + std::to_string(e.byte);
  }
  if (error) *error = message;
  return std::nullopt;
}

}  // namespace engine::detail
