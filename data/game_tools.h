// The two resource readers the boot uses: a text resource, and a record
// filled from a JSON text resource by member name.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/json_mapper.h"
#include "engine/assets/resources.h"

namespace GameTools {

// The text of a text resource, or nothing (logged) when there is none.
std::optional<std::string> readTxt(std::string_view path);

// A record filled from the JSON text resource at `path`; nothing when the file
// is missing or a member cannot fill its field, and `error` then names the
// file, the record and the field.
template <engine::JsonRecord T>
std::optional<T> readJson(std::string_view path, std::string* error = nullptr) {
  return engine::readJson<T>(engine::Resources::shared(), path, error);
}

}  // namespace GameTools
