// Packed content fields: "/" lists keep every piece, numbers follow the
// invariant culture whatever the process locale is.
#include <gtest/gtest.h>

#include <clocale>

#include "data/content_text.h"

namespace {

// There is one more piece than there are slashes, so "a/" gives two pieces and empty text gives
// one empty piece, not an empty list.
TEST(ContentTextTest, SplitKeepsBlanksAndEmptyPieces) {
  using V = std::vector<std::string>;
  EXPECT_EQ(ContentText::Split("7"), V{"7"});
  EXPECT_EQ(ContentText::Split("a/ b/c"), (V{"a", " b", "c"}));
  EXPECT_EQ(ContentText::Split("a/"), (V{"a", ""}));
  EXPECT_EQ(ContentText::Split("a//b"), (V{"a", "", "b"}));
  EXPECT_EQ(ContentText::Split(""), V{""});
}

TEST(ContentTextTest, NumbersParseWholeTextOnlyAndIgnoreTheLocale) {
  // Where the locale is not installed, setlocale changes nothing and the checks run under the
  // current one.
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // a comma-decimal locale, where installed
  EXPECT_EQ(ContentText::ParseDouble("12.5"), 12.5);
  EXPECT_EQ(ContentText::ParseDouble("20"), 20.0);
  EXPECT_FALSE(ContentText::ParseDouble("12,5"));
  EXPECT_FALSE(ContentText::ParseDouble("12.5x"));
  EXPECT_FALSE(ContentText::ParseDouble(""));
  EXPECT_EQ(ContentText::ParseInt("-3"), -3);
  EXPECT_FALSE(ContentText::ParseInt(" 3"));
  // Too large for 32 bits, so it is refused and not wrapped.
  EXPECT_FALSE(ContentText::ParseInt("99999999999"));
  EXPECT_EQ(ContentText::ParseIntList("1/4/8"), (std::vector<int32_t>{1, 4, 8}));
  // The empty piece after the slash makes the whole list fail.
  EXPECT_FALSE(ContentText::ParseIntList("1/"));
  // The locale belongs to the whole process, so it is put back for later tests.
  std::setlocale(LC_ALL, "C");
}

}  // namespace
