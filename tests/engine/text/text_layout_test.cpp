// Text layout: anchors, wrapping (words, CJK, long words), line breaks and
// spacing, best fit, rich-text spans, every language's labels, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/log.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"
#include "text_fixture.h"

using namespace engine;

namespace {

// Built on the first call and then shared by the tests in this file that call it, so glyphs baked
// by one test are still there for the next. A check on glyph counts can't use this atlas; the
// label test at the end uses FontAtlas::shared() instead.
FontAtlas& atlas() {
  static auto a = engine::testing::makeAtlas();
  return *a;
}

TextSettings sized(float size, TextAnchor alignment = TextAnchor::UpperLeft) {
  TextSettings s;
  s.fontSize = size;
  s.alignment = alignment;
  return s;
}

// Rebuilds a line from its quads, so it holds only what was drawn: spaces leave no quad and
// disappear, while a bold character would appear twice.
std::u32string lineText(const TextLayout& l, size_t line) {
  std::u32string out;
  for (uint32_t i = 0; i < l.lines[line].quadCount; ++i) out.push_back(l.quads[l.lines[line].firstQuad + i].codepoint);
  return out;
}

// The visible characters, line by line, as UTF-8 joined by '|'.
std::string linesOf(const TextLayout& l) {
  // A line without quads adds nothing between its bars, so an empty line shows up as "||".
  // Expected strings must be written without spaces: "alpha beta" comes out as "alphabeta".
  std::string out;
  for (size_t i = 0; i < l.lines.size(); ++i) {
    if (i) out += '|';
    out += encodeUtf8(lineText(l, i));
  }
  return out;
}

}  // namespace

TEST(TextLayout, NineAnchorsPlaceTheBlockInTheRectangle) {
  const TextRect rect{100, 200, 400, 300};
  const TextSettings base = sized(40);
  const float width = measureText(atlas(), "Hello", base).x;
  // One line is ascent minus descent tall. lineHeight is the distance between baselines and only
  // counts from the second line on.
  const float height = atlas().ascent(40) - atlas().descent(40);
  struct Case {
    TextAnchor anchor;
    float left, top;
  };
  // y grows upwards, so the rectangle spans x 100 to 500 and y 200 to 500, with its centre at
  // (300, 350). Upper anchors put the block's top at 500; lower ones put its bottom at 200, which
  // makes the top 200 + height.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 100, 500},
      {TextAnchor::UpperCenter, 300 - width / 2, 500},
      {TextAnchor::UpperRight, 500 - width, 500},
      {TextAnchor::MiddleLeft, 100, 350 + height / 2},
      {TextAnchor::MiddleCenter, 300 - width / 2, 350 + height / 2},
      {TextAnchor::MiddleRight, 500 - width, 350 + height / 2},
      {TextAnchor::LowerLeft, 100, 200 + height},
      {TextAnchor::LowerCenter, 300 - width / 2, 200 + height},
      {TextAnchor::LowerRight, 500 - width, 200 + height},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    TextLayout l = layoutText(atlas(), "Hello", sized(40, c.anchor), rect);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_NEAR(l.min.x, c.left, 0.01f);
    EXPECT_NEAR(l.max.y, c.top, 0.01f);
    EXPECT_NEAR(l.size.y, height, 0.01f);
    EXPECT_EQ(l.quads.size(), 5u);
    EXPECT_TRUE(l.fits);
    // The ink sits on the line: H starts near the pen and the quads keep order.
    EXPECT_NEAR(l.quads[0].min.x, c.left, 6);
    // Strictly growing left edges show that the quads are stored in reading order, which lineText
    // depends on.
    for (size_t i = 1; i < l.quads.size(); ++i) EXPECT_GT(l.quads[i].min.x, l.quads[i - 1].min.x);
  }
}

TEST(TextLayout, WrapsAtSpacesWithinTheWidth) {
  const float word = measureText(atlas(), "alpha", sized(32)).x;
  // A space has no ink to measure, so its advance is what remains of "alpha beta" after both words
  // are taken away.
  const float space = measureText(atlas(), "alpha beta", sized(32)).x - word - measureText(atlas(), "beta", sized(32)).x;
  // Room for two words but not a third.
  const float width =
      std::max(measureText(atlas(), "alpha beta", sized(32)).x, measureText(atlas(), "gamma delta", sized(32)).x) + space;
  // The extra space in the width is slack against rounding. It can't let a third word in, since
  // that needs a space and the whole word.
  TextLayout l = layoutText(atlas(), "alpha beta gamma delta", sized(32, TextAnchor::UpperCenter), {0, 0, width, 0});
  EXPECT_EQ(linesOf(l), "alphabeta|gammadelta");
  for (const TextLine& line : l.lines) {
    EXPECT_LE(line.width, width + 0.01f);
    EXPECT_NEAR(line.left, (width - line.width) / 2, 0.01f);  // trailing spaces do not count
  }
  // A no-break space holds its words together.
  EXPECT_EQ(linesOf(layoutText(atlas(), "alpha beta\u00A0gamma", sized(32), {0, 0, width, 0})), "alpha|betagamma");
  // Overflow keeps one line.
  TextSettings overflow = sized(32);
  // The text then stays on one line wider than the rectangle, and fits must turn false to report
  // it.
  overflow.horizontalOverflow = HorizontalOverflow::Overflow;
  EXPECT_EQ(layoutText(atlas(), "alpha beta gamma delta", overflow, {0, 0, width, 0}).lines.size(), 1u);
  EXPECT_FALSE(layoutText(atlas(), "alpha beta gamma delta", overflow, {0, 0, width, 0}).fits);
}

TEST(TextLayout, WrapsCjkBetweenCharactersButNotBeforeClosingPunctuation) {
  const float glyph = measureText(atlas(), "中", sized(40)).x;
  TextLayout l = layoutText(atlas(), "正解に当てる。", sized(40), {0, 0, glyph * 6.5f, 0});
  // Six fit, but "。" may not start a line, so "る" goes down with it.
  EXPECT_EQ(linesOf(l), "正解に当て|る。");
  // The width ends one pixel after "中", so the break has to fall between two ideographs and not at
  // the earlier space, which would leave "Level5" alone on the first line.
  TextLayout mixed = layoutText(atlas(), "Level 5 中文字", sized(40), {0, 0, measureText(atlas(), "Level 5 中", sized(40)).x + 1, 0});
  EXPECT_EQ(linesOf(mixed), "Level5中|文字");
}

TEST(TextLayout, CjkLinesKeepTheLineStartAndEndRules) {
  const float glyph = measureText(atlas(), "中", sized(40)).x;
  struct Case {
    const char* text;
    float glyphs;  // the width, in CJK characters
    const char* lines;
  };
  // The half character in each width keeps rounding from changing how many fit. For "「はい」と言った。" at
  // 3.5, three fit, but the fourth is 」, so い moves down with it and the first line is "「は". The
  // next line takes "い」と", and "言った" then gives up た because 。 can't start a line.
  const Case cases[] = {
      {"我们今天去北京，明天去上海。", 7.5f, "我们今天去北|京，明天去上|海。"},  // never before ，or 。
      {"チョコレートが好きです", 4.5f, "チョコ|レートが|好きです"},             // never before ー
      {"東京でショッピング", 5.5f, "東京で|ショッピン|グ"},                  // never before ョ or ッ
      {"「はい」と言った。", 3.5f, "「は|い」と|言っ|た。"},                  // never after 「, before 」
      {"日本の首都は東京です", 4.5f, "日本の首|都は東京|です"},               // any other place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(linesOf(layoutText(atlas(), c.text, sized(40), {0, 0, glyph * c.glyphs, 0})), c.lines);
  }
  // At every width: Latin words and numbers stay whole, and no line starts or
  // ends where the rules forbid.
  const char* mixed[] = {"新しいiPhoneは2024年に発売された。", "「ＩＴ」は２０２４年（令和６年）の流行語？",
                         "第3回オリンピックは1904年に開かれた"};
  const std::u32string noStart = U"、。，．！？：；」』）】〉》ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶー";
  const std::u32string noEnd = U"「『（【〈《";
  for (const char* text : mixed) {
    for (float glyphs = 4.5f; glyphs < 14; glyphs += 0.5f) {  // the longest unbreakable run is 4
      SCOPED_TRACE(std::string(text) + " at " + std::to_string(glyphs));
      TextLayout l = layoutText(atlas(), text, sized(40), {0, 0, glyph * glyphs, 0});
      const std::string lines = linesOf(l);
      // linesOf puts '|' between lines, so a word or number broken across two lines is no longer
      // found as one piece.
      for (const char* whole : {"iPhone", "2024", "1904", "ＩＴ", "２０２４"})
        if (std::string(text).find(whole) != std::string::npos) {
          EXPECT_NE(lines.find(whole), std::string::npos) << lines;
        }
      for (size_t i = 0; i < l.lines.size(); ++i) {
        const std::u32string line = lineText(l, i);
        // An ASSERT, because front() and back() below are undefined on an empty string.
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(noStart.find(line.front()), std::u32string::npos) << lines;
        // The last line ends where the text ends and not at a chosen break, so the line-end rule
        // is checked only on the lines before it.
        if (i + 1 < l.lines.size()) {
          EXPECT_EQ(noEnd.find(line.back()), std::u32string::npos) << lines;
        }
      }
    }
  }
}

TEST(TextLayout, AWordLongerThanTheWidthIsSplit) {
  // Room for about six of the word's 21 letters. There is no space to break at, so the layout has
  // to cut inside the word, and at least three lines must result.
  const float width = measureText(atlas(), "Достоп", sized(30)).x;
  TextLayout l = layoutText(atlas(), "Достопримечательность", sized(30), {0, 0, width, 0});
  ASSERT_GE(l.lines.size(), 3u);
  for (const TextLine& line : l.lines) EXPECT_LE(line.width, width + 0.01f);
  std::u32string joined;
  for (size_t i = 0; i < l.lines.size(); ++i) joined += lineText(l, i);
  // Joining the lines gives back the exact word: no letter is lost or repeated at a cut, and no
  // hyphen is added.
  EXPECT_EQ(joined, U"Достопримечательность");
  // A split word still counts as fitting, so fits alone can't tell whether a word was cut. The
  // best-fit test looks for splits itself for this reason.
  EXPECT_TRUE(l.fits);
}

TEST(TextLayout, LineBreaksAndLineSpacing) {
  // A rectangle of zero width does not wrap: only the newlines make lines here, and two in a row
  // leave an empty line that keeps its full height.
  TextLayout l = layoutText(atlas(), "one\ntwo\n\nfour", sized(40), {0, 0, 0, 0});
  ASSERT_EQ(l.lines.size(), 4u);
  EXPECT_EQ(linesOf(l), "one|two||four");
  const float lh = atlas().lineHeight(40);
  for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(l.lines[i - 1].baseline - l.lines[i].baseline, lh, 0.01f);
  // Four lines have three gaps between baselines, so the block is one ascent-to-descent height
  // plus three line heights.
  EXPECT_NEAR(l.size.y, atlas().ascent(40) - atlas().descent(40) + 3 * lh, 0.01f);

  TextSettings spaced = sized(40);
  spaced.lineSpacing = 1.5f;
  TextLayout s = layoutText(atlas(), "one\ntwo", spaced, {0, 0, 0, 0});
  EXPECT_NEAR(s.lines[0].baseline - s.lines[1].baseline, lh * 1.5f, 0.01f);
  // A newline at the very end opens one more, empty line.
  EXPECT_EQ(layoutText(atlas(), "trailing\n", sized(40), {}).lines.size(), 2u);
  EXPECT_EQ(layoutText(atlas(), "", sized(40), {}).quads.size(), 0u);
}

TEST(TextLayout, TruncateDropsLinesBelowTheRectangle) {
  TextSettings s = sized(40);
  s.verticalOverflow = VerticalOverflow::Truncate;
  const float twoLines = atlas().ascent(40) - atlas().descent(40) + atlas().lineHeight(40);
  // Two lines fit with one unit to spare, while a third would need another whole line height. "c"
  // and "d" are dropped, and fits turns false although the remaining block lies inside the
  // rectangle.
  TextLayout l = layoutText(atlas(), "a\nb\nc\nd", s, {0, 0, 0, twoLines + 1});
  EXPECT_EQ(linesOf(l), "a|b");
  EXPECT_FALSE(l.fits);
  EXPECT_LE(l.size.y, twoLines + 1);
}

TEST(TextLayout, BestFitShrinksLongTextsToTheLargestSizeThatFits) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"German compound", "Geschwindigkeitsbegrenzungsüberschreitung wird bestraft"},
      {"Russian", "Достопримечательности нашего прекрасного города"},
      {"Japanese", "ドラッグして離すと、正解にボールを投げます。"},
  };
  const Vec2 box{300, 120};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextSettings s = sized(40);
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 80;
    // The rectangle starts at (10, 20), so its right edge is 310. An offset origin shows that
    // fitting depends on the box's size and not on its position.
    TextLayout l = layoutText(atlas(), c.text, s, {10, 20, box.x, box.y});
    EXPECT_LT(l.fontSize, 80);
    EXPECT_GE(l.fontSize, 8);
    EXPECT_TRUE(l.fits);
    EXPECT_GE(l.min.x, 10 - 0.01f);
    EXPECT_LE(l.max.x, 310 + 0.01f);
    EXPECT_LE(l.size.y, box.y + 0.01f);
    // One size up would not fit: no word split, or too tall.
    TextSettings bigger = sized(l.fontSize + 1);
    // Laid out at a fixed size, as bestFit is not set in these settings. Otherwise the layout
    // could shrink the text again and the comparison would prove nothing.
    TextLayout up = layoutText(atlas(), c.text, bigger, {10, 20, box.x, box.y});
    bool wordSplit = false;
    for (size_t i = 1; i < up.lines.size(); ++i) {
      char32_t before = up.quads[up.lines[i].firstQuad - 1].codepoint;
      char32_t after = up.quads[up.lines[i].firstQuad].codepoint;
      // Neighbouring charIndex values across a line break mean that no space was dropped there, so
      // a word was cut. In "wird bestraft" broken at the space, d and b are two apart and don't
      // count. Characters from 0x2E80 up are left out because CJK text may break between
      // characters without harm.
      wordSplit |= before < 0x2E80 && after < 0x2E80 && up.quads[up.lines[i].firstQuad - 1].charIndex + 1 == up.quads[up.lines[i].firstQuad].charIndex;
    }
    EXPECT_TRUE(!up.fits || wordSplit);
    EXPECT_EQ(bestFitSize(atlas(), c.text, s, box), l.fontSize);
  }
  // Best fit ignores fontSize: "OK" has room to spare and grows past 40 to maxSize.
  TextSettings s = sized(40);
  s.bestFit = true;
  s.minSize = 10;
  s.maxSize = 50;
  EXPECT_EQ(layoutText(atlas(), "OK", s, {0, 0, 300, 120}).fontSize, 50);
  // Nothing fits: the minimum size, reported as not fitting.
  TextLayout tooLong = layoutText(atlas(), "Geschwindigkeitsbegrenzungsüberschreitung", s, {0, 0, 20, 10});
  EXPECT_EQ(tooLong.fontSize, 10);
  EXPECT_FALSE(tooLong.fits);
}

TEST(TextLayout, RichTextColoursBoldAndSizeReachTheQuads) {
  TextSettings s = sized(40);
  s.color = {0.5f, 0.5f, 0.5f, 1};
  TextLayout l = layoutText(atlas(), "a<color=#ff0000>bc</color><color=#00ff0080>d</color>e", s, {});
  ASSERT_EQ(l.quads.size(), 5u);
  EXPECT_EQ(l.quads[0].color, s.color);
  EXPECT_EQ(l.quads[1].color, (Rgba{1, 0, 0, 1}));
  EXPECT_EQ(l.quads[2].color, (Rgba{1, 0, 0, 1}));
  EXPECT_NEAR(l.quads[3].color.a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(l.quads[4].color, s.color);
  // charIndex counts characters with the tags removed: "e" is number 4 in "abcde", however much
  // markup comes before it.
  EXPECT_EQ(l.quads[4].charIndex, 4u);

  // Bold draws each glyph twice, a little apart, and widens the advance.
  TextLayout bold = layoutText(atlas(), "<b>ab</b>", sized(40), {});
  ASSERT_EQ(bold.quads.size(), 4u);
  // Quads 0 and 1 are the two copies of "a", not "a" and "b"; the second copy is shifted to the
  // right.
  EXPECT_GT(bold.quads[1].min.x, bold.quads[0].min.x);
  EXPECT_GT(bold.size.x, measureText(atlas(), "ab", sized(40)).x);

  TextLayout big = layoutText(atlas(), "x<size=80>x</size>", sized(40), {});
  ASSERT_EQ(big.quads.size(), 2u);
  const float small = big.quads[0].max.y - big.quads[0].min.y;
  const float large = big.quads[1].max.y - big.quads[1].min.y;
  EXPECT_NEAR(large / small, 2, 0.2f);
  EXPECT_NEAR(big.lines[0].height, atlas().lineHeight(80), 0.01f);  // the line is as tall as its largest size

  TextSettings plain = sized(40);
  plain.richText = false;
  // With rich text off the tags are ordinary characters: "<b>x</b>" has eight, so eight quads.
  EXPECT_EQ(layoutText(atlas(), "<b>x</b>", plain, {}).quads.size(), 8u);
}

TEST(TextLayout, UvsPointAtTheGlyphInTheAtlas) {
  TextLayout l = layoutText(atlas(), "Ж", sized(48), {});
  ASSERT_EQ(l.quads.size(), 1u);
  // Looked up after the layout has placed the character, so the entry is the one its quad was made
  // from.
  const AtlasGlyph& g = *atlas().glyph(U'Ж');
  EXPECT_EQ(l.texture, atlas().texture());
  EXPECT_EQ(l.atlasGeneration, atlas().generation());
  const float w = static_cast<float>(atlas().texture()->width()), h = static_cast<float>(atlas().texture()->height());
  EXPECT_FLOAT_EQ(l.quads[0].uvMin.x, g.x / w);
  // Glyph rows count down from the top of the texture and v counts up from the bottom, hence the 1
  // - y / h. In a texture 1024 high, row 256 would be v = 0.75.
  EXPECT_FLOAT_EQ(l.quads[0].uvMax.y, 1 - g.y / h);  // top of the quad, first pixel row
  EXPECT_FLOAT_EQ(l.quads[0].uvMin.y, 1 - (g.y + g.height) / h);
  // At the bake size, the quad is the bitmap's size in pixels.
  EXPECT_NEAR(l.quads[0].max.x - l.quads[0].min.x, g.width * 48.0f / atlas().bakeSize(), 0.01f);
}

TEST(TextLayout, EveryLanguagesLabelsLayOutWithNoMissingGlyphs) {
  // The shared atlas and not this file's own, because the last check is about what that one
  // already holds before any label is laid out.
  FontAtlas& game = FontAtlas::shared();
  const size_t before = game.glyphCount();
  const char* files[] = {"Chinese", "English", "TraditionalChinese", "Spain", "Portugal", "Russian", "Japanese"};
  size_t labels = 0;
  for (const char* file : files) {
    SCOPED_TRACE(file);
    auto text = engine::testing::gameResources().readText(std::string("Language/") + file);
    ASSERT_TRUE(text);
    size_t pos = 0;
    while (pos < text->size()) {
      size_t end = text->find('\n', pos);
      // The last line may have no newline. Taking the end of the text then sets pos past the size,
      // which ends the loop.
      if (end == std::string::npos) end = text->size();
      std::string line = text->substr(pos, end - pos);
      pos = end + 1;
      size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      // Only the first '=' separates key and value, so a value may contain more: "k=1=2" gives
      // "1=2".
      std::string value = line.substr(eq + 1);
      for (char& c : value)
        if (c == '-') c = '\n';  // how labels show a hyphen
      SCOPED_TRACE(line);
      // Comparing as UTF-8 text makes a failure print the missing characters themselves.
      EXPECT_EQ(encodeUtf8(game.missingGlyphs(value, true)), "");
      TextSettings s = sized(40, TextAnchor::MiddleCenter);
      s.bestFit = true;
      s.minSize = 12;
      s.maxSize = 48;
      TextLayout l = layoutText(game, value, s, {0, 0, 600, 160});
      EXPECT_TRUE(l.fits) << "at " << l.fontSize;
      for (const GlyphQuad& q : l.quads) {
        EXPECT_FALSE(game.glyph(q.codepoint)->missing);
        EXPECT_GT(q.max.x, q.min.x);
      }
      ++labels;
    }
  }
  // Guards against passing on nothing: if the files were empty or had no '=', the checks in the
  // loop would never run.
  EXPECT_GT(labels, 7u * 20);
  EXPECT_EQ(game.glyphCount(), before);  // all baked at start: nothing was added
}

TEST(TextLayout, InvalidUtf8AndRandomBytesNeverCrash) {
  LogCapture quiet;
  // The bytes 0xFF and 0xC3 each become one replacement character, so "ok" plus two makes four
  // quads.
  TextLayout bad = layoutText(atlas(), "ok\xFF\xC3", sized(32), {0, 0, 100, 50});
  ASSERT_EQ(bad.quads.size(), 4u);
  EXPECT_EQ(bad.quads[2].codepoint, kReplacementCharacter);
  // A fixed seed repeats the same inputs on every run, so a failure can be reproduced.
  std::mt19937 rng(7);
  for (int i = 0; i < 300; ++i) {
    std::string bytes(rng() % 40, '\0');
    // About a quarter of the bytes are '<', so the tag parser is entered often; evenly random
    // bytes would rarely reach it.
    for (char& b : bytes) b = static_cast<char>(rng() % 4 == 0 ? '<' : rng());
    TextSettings s = sized(static_cast<float>(8 + rng() % 40), static_cast<TextAnchor>(rng() % 9));
    s.bestFit = rng() % 2;
    TextLayout l = layoutText(atlas(), bytes, s, {0, 0, static_cast<float>(rng() % 200), static_cast<float>(rng() % 100)});
    for (const GlyphQuad& q : l.quads) EXPECT_TRUE(std::isfinite(q.min.x) && std::isfinite(q.max.y));
  }
  // Nonsense settings fall back instead of producing NaNs.
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    float size, lineSpacing, minSize, maxSize;
    bool bestFit;
  };
  const Case cases[] = {
      {"negative size", -5, 0, 10, 40, false},
      {"NaN size and spacing", nan, nan, 10, 40, false},
      {"huge size", 1e30f, 1, 10, 40, false},
      {"NaN best-fit range", 40, 1, nan, nan, true},
      {"huge best-fit range", 40, 1, 1e20f, 1e30f, true},
      {"inverted best-fit range", 40, 1, 50, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextSettings s = sized(c.size);
    s.lineSpacing = c.lineSpacing;
    s.minSize = c.minSize;
    s.maxSize = c.maxSize;
    s.bestFit = c.bestFit;
    // The negative rectangle comes on top of each bad setting. Both letters must still get a quad,
    // so falling back may not mean dropping the text.
    TextLayout l = layoutText(atlas(), "a\nb", s, {0, 0, -10, -10});
    EXPECT_TRUE(std::isfinite(l.fontSize) && l.fontSize > 0);
    EXPECT_EQ(l.quads.size(), 2u);
    for (const GlyphQuad& q : l.quads) EXPECT_TRUE(std::isfinite(q.min.x) && std::isfinite(q.min.y));
  }
}
