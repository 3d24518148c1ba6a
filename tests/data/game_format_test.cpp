// Gold with unit letters, time spans with unit words, zero-padded clocks.
#include <gtest/gtest.h>

#include <limits>

#include "data/game_format.h"

namespace {

// Digits are cut, not rounded, and trailing zeros dropped: 1234 is 1.234K and shows as 1.23K,
// while 1205 is cut to 1.20K and shows as 1.2K. Below 1000 there is no unit and the fraction goes,
// so 999.5 shows as 999.
TEST(GameFormatTest, GoldKeepsTwoTruncatedDigitsOfItsUnit) {
  struct Case {
    double num;
    int decimal;
    const char* text;
  };
  const Case cases[] = {
      {999, 2, "999"},       {999.5, 2, "999"},          {1000, 2, "1K"},     {1234, 2, "1.23K"},
      {1205, 2, "1.2K"},     {1005, 2, "1K"},            {1050, 2, "1.05K"},  {999999.999, 2, "1M"},
      {12345678, 2, "12.34M"}, {-1234, 2, "-1.23K"},     {1e15, 2, "1E+15"},  {1999, 0, "1K"},
      {2.5e9, 2, "2.5B"},    {7.77e12, 2, "7.77T"},      {0, 2, "0"},         {12.345, 2, "12"},
      // Huge finite amounts are shown at the largest the formatter writes, never thrown on.
      {1.7e308, 2, "1E+300"}, {-1.7e308, 2, "-1E+300"},  {1e300, 0, "1E+300"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameFormat::NumConversions(c.num, c.decimal), c.text) << c.num;
  EXPECT_EQ(GameFormat::NumConversions(std::string_view("1234.5"), 2), "1.23K");
  // The largest 64-bit value, past the unit letters, so it takes an exponent.
  EXPECT_EQ(GameFormat::NumConversions(uint64_t{18446744073709551615u}, 2), "18.44E+18");
  EXPECT_EQ(GameFormat::Grouped(1234.5), "1,234.50");
}

TEST(GameFormatTest, TimeSpansListOnlyTheUnitsThatArePresent) {
  auto unit = [](std::string_view key) { return std::string(key.substr(9)); };  // "txt_unit_day" → "day"
  // 90061 is 86400 + 3600 + 60 + 1, one of each unit. Every unit is followed by a space, the last
  // one too.
  EXPECT_EQ(GameFormat::TimeText(90061, unit), "1 day 1 hour 1 minute 1 second ");
  EXPECT_EQ(GameFormat::TimeText(3600, unit), "1 hour ");
  EXPECT_EQ(GameFormat::TimeText(0, unit), "");
  // 125 seconds is 2 minutes and 5 seconds, and the minutes form drops the rest.
  EXPECT_EQ(GameFormat::TimeText_Minutes(125, unit), "2 minute ");
  EXPECT_EQ(GameFormat::TimeText_Seconds(-1, unit), "");
}

TEST(GameFormatTest, ClocksArePaddedAndTruncated) {
  EXPECT_EQ(GameFormat::Clock_Second(5.9f), "05");
  EXPECT_EQ(GameFormat::Clock_Minute(65.5f), "01:05");
  EXPECT_EQ(GameFormat::Clock_Hour(3665.2f), "01:01:05");
  EXPECT_EQ(GameFormat::TwoDigits(7), "07");
  // Padding only widens, so a third digit is kept.
  EXPECT_EQ(GameFormat::TwoDigits(123), "123");
  // Converting NaN to an integer is undefined in C++, so the clock needs a defined result for it.
  EXPECT_EQ(GameFormat::Clock_Second(std::numeric_limits<float>::quiet_NaN()), "00");
}

}  // namespace
