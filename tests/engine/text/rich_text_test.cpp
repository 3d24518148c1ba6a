// Rich-text markup: colour, bold, size spans nest and close properly, and
// anything that is not a well-formed tag stays visible as text.
#include <gtest/gtest.h>

#include "engine/text/rich_text.h"
#include "engine/text/utf8.h"

using namespace engine;

namespace {

const RichTextStyle& styleAt(const RichText& rt, size_t i) { return rt.styles[rt.styleOf.at(i)]; }

}  // namespace

TEST(RichText, ColourSpansNestAndClose) {
  RichText rt = parseRichText("a<color=#ff0000>b<color=#00ff0080>c</color>d</color>e");
  ASSERT_EQ(rt.text, U"abcde");
  EXPECT_FALSE(styleAt(rt, 0).hasColor);
  EXPECT_EQ(styleAt(rt, 1).color, (Rgba{1, 0, 0, 1}));
  EXPECT_TRUE(styleAt(rt, 2).hasColor);
  EXPECT_FLOAT_EQ(styleAt(rt, 2).color.g, 1);
  EXPECT_NEAR(styleAt(rt, 2).color.a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(styleAt(rt, 3).color, (Rgba{1, 0, 0, 1}));  // back to the outer colour
  EXPECT_FALSE(styleAt(rt, 4).hasColor);
}

TEST(RichText, BoldAndSizeCloseOnlyTheirOwnTag) {
  RichText rt = parseRichText("<b>x<size=60>y</b>z</size>w");
  ASSERT_EQ(rt.text, U"xyzw");
  EXPECT_TRUE(styleAt(rt, 0).bold);
  EXPECT_EQ(styleAt(rt, 0).size, 0);
  EXPECT_TRUE(styleAt(rt, 1).bold);
  EXPECT_EQ(styleAt(rt, 1).size, 60);
  EXPECT_FALSE(styleAt(rt, 2).bold);  // </b> closed bold inside the size span
  EXPECT_EQ(styleAt(rt, 2).size, 60);
  EXPECT_EQ(styleAt(rt, 3), RichTextStyle{});
}

TEST(RichText, MalformedTagsStayAsText) {
  const char* cases[] = {
      "1 < 2 > 0",       "<color=#12>x</color>", "<size=abc>x", "<size=-4>x", "</b>x", "<unknown>x",
      "<b=1>x",          "<color=#ff0000",       "<",           "<>",         "<b",   "a</color>",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    RichText rt = parseRichText(c);
    // Well-formed tags inside are removed; the broken one keeps its characters.
    EXPECT_NE(rt.text.find(U'<'), std::u32string::npos);
    EXPECT_EQ(rt.text.size(), rt.styleOf.size());
  }
  EXPECT_EQ(stripRichText("<color=red>Go</color> <b>now</b>"), "Go now");
  EXPECT_EQ(parseRichText("<b>x</b>", false).text, U"<b>x</b>");
}

TEST(RichText, ColoursParseFromHexAndNames) {
  Rgba c;
  EXPECT_TRUE(parseColor("#0F08", c));
  EXPECT_EQ(c, (Rgba{0, 1, 0, 136 / 255.0f}));
  EXPECT_TRUE(parseColor("\"#336699\"", c));
  EXPECT_NEAR(c.r, 0.2f, 1e-6f);
  EXPECT_TRUE(parseColor("Yellow", c));
  EXPECT_FALSE(parseColor("#ggg", c));
  EXPECT_FALSE(parseColor("sky", c));
}
