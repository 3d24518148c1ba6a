/*
 * Writes the current local time as text and reads such a stamp back. Today and TodayTime both ask
 * Now, so a clock set with SetNowForTests governs them; ParseTime depends on its argument and the
 * local time zone.
 */
#include "data/game_clock.h"

#include <cctype>
#include <cstdio>

namespace GameClock {
namespace {
std::function<std::time_t()> testNow;

std::tm local(std::time_t t) {
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

// Running past the end of the text counts as a failure. The cast is needed because isdigit is
// undefined for negative char values.
bool digitsAt(std::string_view s, size_t at, size_t count) {
  for (size_t i = at; i < at + count; ++i)
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// Tests nothing itself: digitsAt must have accepted the same range first.
int number(std::string_view s, size_t at, size_t count) {
  int n = 0;
  for (size_t i = at; i < at + count; ++i) n = n * 10 + (s[i] - '0');
  return n;
}
}  // namespace

std::time_t Now() { return testNow ? testNow() : std::time(nullptr); }
void SetNowForTests(std::function<std::time_t()> now) { testNow = std::move(now); }

std::string Today() {
  std::tm t = local(Now());
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return buffer;
}

std::string TodayTime() {
  std::tm t = local(Now());
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d-%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return buffer;
}

std::optional<std::time_t> ParseTime(std::string_view s) {
  // yyyy-MM-dd-HH:mm:ss
  if (s.size() != 19 || !digitsAt(s, 0, 4) || s[4] != '-' || !digitsAt(s, 5, 2) || s[7] != '-' || !digitsAt(s, 8, 2) ||
      s[10] != '-' || !digitsAt(s, 11, 2) || s[13] != ':' || !digitsAt(s, 14, 2) || s[16] != ':' || !digitsAt(s, 17, 2))
    return std::nullopt;
  std::tm t{};
  t.tm_year = number(s, 0, 4) - 1900;
  t.tm_mon = number(s, 5, 2) - 1;
  t.tm_mday = number(s, 8, 2);
  t.tm_hour = number(s, 11, 2);
  t.tm_min = number(s, 14, 2);
  t.tm_sec = number(s, 17, 2);
  // With -1, mktime works out whether daylight saving time applies; 0 would shift summer stamps by
  // an hour in zones that have it.
  t.tm_isdst = -1;
  if (t.tm_mon > 11 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 || t.tm_sec > 60)
    return std::nullopt;
  std::time_t when = std::mktime(&t);
  // mktime reports failure as -1.
  if (when == static_cast<std::time_t>(-1)) return std::nullopt;
  return when;
}

}  // namespace GameClock
