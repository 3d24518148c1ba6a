// Reading the packed text fields of the content: "/"-separated lists and
// numbers in the invariant culture ("." decimal point), whatever the user's
// locale says.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ContentText {

// Splits at every "/", keeping blanks and empty pieces ("a/" is "a" and "").
std::vector<std::string> Split(std::string_view text);

// Whole text as a decimal integer, or nothing (no blanks, no trailing text).
std::optional<int32_t> ParseInt(std::string_view text);
// Whole text as a decimal number with "." as the decimal point, or nothing.
std::optional<double> ParseDouble(std::string_view text);

// The pieces of a "/"-separated list of integers; nothing when any piece is not one.
std::optional<std::vector<int32_t>> ParseIntList(std::string_view text);

// Shortest decimal text of a number, "." as the decimal point.
std::string FormatDouble(double value);

}  // namespace ContentText
