// Local dates and times in the formats the progress store keeps:
// "yyyy-MM-dd" and "yyyy-MM-dd-HH:mm:ss". Tests may fix the clock.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace GameClock {

// Seconds since the epoch; the system clock unless a test set another.
std::time_t Now();
void SetNowForTests(std::function<std::time_t()> now);  // empty: the system clock

std::string Today();      // "2026-12-23"
std::string TodayTime();  // "2026-12-23-16:05:09"

// A stamp "yyyy-MM-dd-HH:mm:ss" (exactly that format, local time) as seconds
// since the epoch, or nothing.
std::optional<std::time_t> ParseTime(std::string_view stamp);

}  // namespace GameClock
