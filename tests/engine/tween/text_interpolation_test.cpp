// In-between texts of a text tween: exact ends, left-to-right replacement,
// whole UTF-8 characters and rich-text tags that stay well formed.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/text_interpolation.h"

using namespace engine;

TEST(TextInterpolation, EndsAreExactAndReplacementRunsFromTheLeft) {
  EXPECT_EQ(interpolateText("85%", "100%", 0), "85%");
  EXPECT_EQ(interpolateText("85%", "100%", 1), "100%");
  // Four characters at most: t = 0.5 shows two of the end text, then the start's rest.
  EXPECT_EQ(interpolateText("85%", "100%", 0.5f), "10%");
  EXPECT_EQ(interpolateText("abcd", "wxyz", 0.25f), "wbcd");
  EXPECT_EQ(interpolateText("abcd", "wxyz", 0.75f), "wxyd");
  EXPECT_EQ(interpolateText("", "hello", 0.4f), "he");
  EXPECT_EQ(interpolateText("hello", "", 0.4f), "llo");
}

TEST(TextInterpolation, Utf8CharactersAreNeverSplit) {
  std::string from = "ab";
  std::string to = "\xD0\x96\xD0\xB4";  // two Cyrillic letters, two bytes each
  EXPECT_EQ(interpolateText(from, to, 0.5f), "\xD0\x96" "b");
  EXPECT_EQ(visibleLength("\xE4\xBD\xA0\xE5\xA5\xBD!"), 3u);  // two CJK characters and "!"
  EXPECT_EQ(interpolateText("xyz", "\xE4\xBD\xA0\xE5\xA5\xBD!", 0.34f), "\xE4\xBD\xA0" "yz");
}

TEST(TextInterpolation, TagsStayWholeAndBalanced) {
  std::string to = "<color=#ff0000>100</color>%";
  EXPECT_EQ(visibleLength(to), 4u);
  // Cut inside the coloured part: the colour is closed after what is shown.
  EXPECT_EQ(interpolateText("0000", to, 0.5f), "<color=#ff0000>10</color>00");
  // The closing tag right after the last shown character belongs to it.
  EXPECT_EQ(interpolateText("0000", to, 0.75f), "<color=#ff0000>100</color>0");
  // The start text's tags are reopened before its rest.
  EXPECT_EQ(interpolateText("<b>abcd</b>", "wxyz", 0.5f), "wx<b>cd</b>");
  EXPECT_EQ(interpolateText("<b>ab</b><i>cd</i>", "wxyz", 0.5f), "wx<i>cd</i>");
  // Nested tags close in reverse order.
  EXPECT_EQ(interpolateText("", "<b><size=40>abcd</size></b>", 0.25f), "<b><size=40>a</size></b>");
  // Never a piece of a tag, at any t.
  for (int i = 0; i <= 20; ++i) {
    std::string s = interpolateText("<b>start</b> text", "<color=#00ff00>end</color> words", i / 20.0f);
    size_t open = std::count(s.begin(), s.end(), '<');
    size_t close = std::count(s.begin(), s.end(), '>');
    EXPECT_EQ(open, close) << s;
  }
}

TEST(TextInterpolation, UnpairedAngleBracketsAreText) {
  EXPECT_EQ(visibleLength("a < b > c"), 9u);
  EXPECT_EQ(visibleLength("<br>x"), 1u);  // a tag without a partner takes no room
  EXPECT_EQ(interpolateText("1 < 2", "3 > 4", 0.6f), "3 > 2");
  EXPECT_EQ(interpolateText("", "x</b>y", 0.5f), "x");  // a stray closing tag is not balanced
}
