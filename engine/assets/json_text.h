// JSON text from a file or a server reply: parsed, or an error naming the
// source and where the text broke. Nesting is limited while parsing, so no
// text can make later recursive walks (messages, copies, writing) overflow the
// stack, and every kind of parse failure, a number too large for a double
// among them, comes back as an error rather than an exception.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper than any content or reply needs; a text nested deeper is refused.
inline constexpr int kMaxJsonDepth = 64;

// The parsed value, or nothing with "<file>: JSON syntax error at byte N" (or
// a number out of range, or nesting too deep, with the member path where it
// happened) in `error`.
std::optional<nlohmann::json> parseJsonText(std::string_view text, const std::string& file, std::string* error);

// A value as it would appear in a message: its JSON text cut to about
// `limit` characters ("…" marks a cut), never walking more than it prints.
std::string jsonExcerpt(const nlohmann::json& value, size_t limit = 80);

}  // namespace engine
