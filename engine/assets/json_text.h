// JSON text from a file: parsed, or an error naming the file and the byte
// where the syntax broke.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The parsed value, or nothing with "<file>: JSON syntax error at byte N" in `error`.
std::optional<nlohmann::json> parseJsonText(std::string_view text, const std::string& file, std::string* error);

}  // namespace engine
