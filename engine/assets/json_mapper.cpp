/*
 * Builds the label that names one list entry in error messages, adding the entry's integer id or,
 * failing that, its level.
 */
#include "engine/assets/json_mapper.h"

namespace engine::detail {

std::string recordLabel(const std::string& list, size_t index, const Json& entry) {
  std::string label = list + "[" + std::to_string(index) + "]";
  if (entry.is_object()) {
    for (const char* key : {"id", "level"}) {
      auto it = entry.find(key);
      // An id that is text is passed over and level is tried next.
      if (it != entry.end() && it->is_number_integer()) {
        label += std::string(" (") + key + " " + std::to_string(it->get<int64_t>()) + ")";
        break;
      }
    }
  }
  return label;
}

}  // namespace engine::detail
