/*
 * Turns gold amounts, time spans and counters into display text. An amount is first written in
 * grouped form, and fromGrouped then reads its unit off the number of comma groups, so no division
 * is involved. Time spans become pieces with unit words from the caller's function, or clock parts
 * padded by TwoDigits.
 */
#include "data/game_format.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <vector>

#include "data/content_text.h"

namespace GameFormat {
namespace {

// Inserts "," between groups of three digits of an integer text with an optional sign.
std::string groupDigits(std::string_view integer) {
  // The sign is set aside so that it does not count as a digit; otherwise "-123" would become
  // "-,123".
  std::string sign;
  if (!integer.empty() && integer.front() == '-') {
    sign = "-";
    integer.remove_prefix(1);
  }
  std::string out;
  // The first group takes the digits left over: 1234567 has 7 % 3 = 1 and gives "1,234,567". For
  // six digits the remainder 0 becomes 3, so that no comma comes first.
  size_t lead = integer.size() % 3;
  if (lead == 0) lead = 3;
  out.append(integer.substr(0, lead));
  for (size_t i = lead; i < integer.size(); i += 3) out.append(",").append(integer.substr(i, 3));
  return sign + out;
}

// Cuts and never rounds: "1,234.00" with decimal 2 has the groups "1" and "234.00", keeps "23" and
// gives "1.23K".
std::string fromGrouped(const std::string& grouped, int decimal) {
  std::vector<std::string> groups;
  size_t start = 0;
  for (;;) {
    size_t comma = grouped.find(',', start);
    groups.push_back(grouped.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  size_t g = groups.size();
  // Below 1000 the fraction is dropped whatever decimal says.
  if (g == 1) return grouped.substr(0, grouped.find('.'));
  std::string out = groups[0];
  if (decimal > 0) {
    // With two groups this one still carries the "." and fraction, so a decimal above 3 would copy
    // the point. Trailing zeros go: "1,200.00" gives "1.2K".
    std::string digits = groups[1].substr(0, static_cast<size_t>(decimal));
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty()) out += "." + digits;
  }
  // Indexed by the number of groups: 2 is K and 5 is T. Six groups, from 1e15 on, use the exponent
  // 3 * 5 = 15.
  static const char* units[] = {"", "", "K", "M", "B", "T"};
  if (g <= 5) return out + units[g];
  return out + "E+" + std::to_string(3 * (g - 1));
}

// Whole part of a span in seconds, safe for NaN and huge values.
int64_t whole(double t) {
  // Casting NaN or an out-of-range double to an integer is undefined, hence this test and the
  // clamp.
  if (!std::isfinite(t)) return 0;
  return static_cast<int64_t>(std::clamp(t, -9.0e15, 9.0e15));
}

std::string piece(int64_t number, std::string_view unitKey, const UnitText& unit) {
  return std::to_string(number) + " " + unit(unitKey) + " ";
}

}  // namespace

std::string Grouped(double num) {
  if (!std::isfinite(num)) num = 0;
  // Beyond this, scaling by 100 below would overflow to infinity; no amount the
  // game can hold comes near it.
  constexpr double kLargest = 1e300;
  num = std::clamp(num, -kLargest, kLargest);
  // Two fraction digits, ties away from zero like the invariant culture's "N2".
  double scaled = std::abs(num) * 100;
  // Rounds by hand because to_chars would turn the exact tie 0.125 into "0.12"; here 12.5 becomes
  // 13 and gives "0.13".
  double rounded = std::floor(scaled);
  if (scaled - rounded >= 0.5) rounded += 1;
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, rounded / 100, std::chars_format::fixed, 2);
  std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0.00");
  size_t dot = std::min(text.find('.'), text.size());
  std::string grouped = groupDigits(text.substr(0, dot)) + text.substr(dot);
  // An amount that rounds to zero loses its sign, so -0.001 gives "0.00".
  bool negative = num < 0 && rounded > 0;
  return negative ? "-" + grouped : grouped;
}

std::string NumConversions(double num, int decimal) { return fromGrouped(Grouped(num), decimal); }

std::string NumConversions(std::string_view decimalText, int decimal) {
  // Text that is not a number is shown as 0.
  auto value = ContentText::ParseDouble(decimalText);
  return NumConversions(value.value_or(0.0), decimal);
}

std::string NumConversions(uint64_t num, int decimal) {
  // Stays with integer text, since a double cannot hold every value above 2^53; ".00" gives it the
  // shape Grouped produces.
  return fromGrouped(groupDigits(std::to_string(num)) + ".00", decimal);
}

std::string TimeText(int32_t t, const UnitText& unit) {
  if (t <= 0) return "";
  // For 90061 this gives d = 1 and rest = 3661, then h, m and s of 1 each. Parts that are zero are
  // left out below.
  int32_t d = t / 86400, rest = t % 86400;
  int32_t h = rest / 3600, m = rest % 3600 / 60, s = rest % 60;
  std::string out;
  if (t >= 86400) out += piece(d, "txt_unit_day", unit);
  if (h > 0) out += piece(h, "txt_unit_hour", unit);
  if (m > 0) out += piece(m, "txt_unit_minute", unit);
  if (s > 0) out += piece(s, "txt_unit_second", unit);
  return out;
}

std::string TimeText_Seconds(int32_t t, const UnitText& unit) {
  // Unlike TimeText, zero still yields a piece here.
  return t < 0 ? "" : piece(t, "txt_unit_second", unit);
}
std::string TimeText_Minutes(int32_t t, const UnitText& unit) {
  return t / 60 < 0 ? "" : piece(t / 60, "txt_unit_minute", unit);
}
std::string TimeText_Hours(int32_t t, const UnitText& unit) {
  return t / 3600 < 0 ? "" : piece(t / 3600, "txt_unit_hour", unit);
}
std::string TimeText_Days(int32_t t, const UnitText& unit) {
  return t / 86400 < 0 ? "" : piece(t / 86400, "txt_unit_day", unit);
}

std::string TwoDigits(int64_t value) {
  // Padding ignores the sign, so -5 gives "-05".
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (digits.size() < 2) digits = "0" + digits;
  return value < 0 ? "-" + digits : digits;
}

std::string Clock_Second(float t) { return TwoDigits(whole(t)); }

std::string Clock_Minute(float t) {
  // Minutes do not wrap into hours: 3600 seconds give "60:00".
  int64_t m = whole(t / 60.0);
  int64_t s = whole(t - 60.0 * static_cast<double>(m));
  return TwoDigits(m) + ":" + TwoDigits(s);
}

std::string Clock_Hour(float t) {
  int64_t h = whole(t / 3600.0);
  double rest = t - 3600.0 * static_cast<double>(h);
  int64_t m = whole(rest / 60);
  int64_t s = whole(rest - 60.0 * static_cast<double>(m));
  return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

}  // namespace GameFormat
