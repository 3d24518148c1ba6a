// Gold amounts with unit letters (1.23K, 12.34M), time spans with unit words,
// and zero-padded counters. Always the invariant culture: "." before
// fractions, "," between groups of three digits.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace GameFormat {

// Gold with a unit letter, keeping up to `decimal` (0..3) fraction digits of
// the unit, truncated: 1234 → "1.23K", 999.5 → "999", 1e15 → "1E+15".
std::string NumConversions(double num, int decimal);
std::string NumConversions(std::string_view decimalText, int decimal);
std::string NumConversions(uint64_t num, int decimal);

// The standard grouped format with two fraction digits: 1234.5 → "1,234.50".
std::string Grouped(double num);

// Unit words come from the language table ("txt_unit_day" ...).
using UnitText = std::function<std::string(std::string_view key)>;

// "1 d 1 h 1 m 1 s " style pieces: number, blank, unit word, blank.
std::string TimeText(int32_t seconds, const UnitText& unit);
std::string TimeText_Seconds(int32_t seconds, const UnitText& unit);
std::string TimeText_Minutes(int32_t seconds, const UnitText& unit);
std::string TimeText_Hours(int32_t seconds, const UnitText& unit);
std::string TimeText_Days(int32_t seconds, const UnitText& unit);

// "05", "01:05", "01:01:05": each part truncated and at least two digits.
std::string Clock_Second(float seconds);
std::string Clock_Minute(float seconds);
std::string Clock_Hour(float seconds);
std::string TwoDigits(int64_t value);

}  // namespace GameFormat
