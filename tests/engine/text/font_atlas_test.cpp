// The glyph atlas: font fallback and coverage, the content's characters baked
// at start, growth for unseen characters, and bad fonts refused cleanly.
#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "engine/core/log.h"
#include "engine/text/font_atlas.h"
#include "engine/text/utf8.h"
#include "text_fixture.h"

using namespace engine;
using engine::testing::gameFontChain;
using engine::testing::makeAtlas;

namespace {

constexpr char32_t kNoFontHasIt = 0x10FFFD;  // private use, plane 16

// Sum of the coverage inside a glyph's pixel rectangle.
long inkOf(const FontAtlas& atlas, const AtlasGlyph& g) {
  const auto& px = atlas.texture()->pixels();
  long sum = 0;
  for (int y = g.y; y < g.y + g.height; ++y)
    for (int x = g.x; x < g.x + g.width; ++x) sum += px[static_cast<size_t>(y) * atlas.texture()->width() + x];
  return sum;
}

}  // namespace

TEST(FontAtlas, GameFontsLoadFromAssets) {
  const auto& fonts = gameFontChain();
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[0]->name(), "DejaVuSans");
  EXPECT_EQ(fonts[1]->name(), "WenQuanYiMicroHei");
}

TEST(FontAtlas, EachCharacterComesFromTheFirstFontThatHasIt) {
  auto atlas = makeAtlas();
  struct Case {
    char32_t cp;
    int font;
  };
  // Latin and Cyrillic from DejaVu Sans; Han and kana fall back to WenQuanYi.
  for (Case c : {Case{U'A', 0}, Case{U'Ж', 0}, Case{U'中', 1}, Case{U'繁', 1}, Case{U'ひ', 1}, Case{U'ヴ', 1}}) {
    SCOPED_TRACE(static_cast<unsigned>(c.cp));
    const AtlasGlyph* g = atlas->glyph(c.cp);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->font, c.font);
    EXPECT_FALSE(g->missing);
    EXPECT_GT(g->width, 0);
    EXPECT_GT(inkOf(*atlas, *g), 0);
  }
  // With the order swapped, a character only DejaVu has still draws, from DejaVu.
  FontAtlas swapped({gameFontChain()[1], gameFontChain()[0]});
  ASSERT_FALSE(gameFontChain()[1]->hasGlyph(U'Ɛ'));
  EXPECT_EQ(swapped.glyph(U'Ɛ')->font, 1);
  EXPECT_EQ(swapped.glyph(U'中')->font, 0);
}

TEST(FontAtlas, JapaneseKanaAreCoveredByTheFallbackFont) {
  const Font& cjk = *gameFontChain()[1];
  std::u32string lacking;
  // Hiragana ぁ..ゔ and katakana ァ..ヶ; the rare ゕ ゖ ヷ ヸ ヹ ヺ are in neither font.
  for (char32_t cp = 0x3041; cp <= 0x3094; ++cp)
    if (!cjk.hasGlyph(cp)) lacking.push_back(cp);
  for (char32_t cp = 0x30A1; cp <= 0x30F6; ++cp)
    if (!cjk.hasGlyph(cp)) lacking.push_back(cp);
  for (char32_t cp : U"、。「」！？（）ー・ヽヾゝゞ")
    if (cp && !cjk.hasGlyph(cp)) lacking.push_back(cp);
  EXPECT_EQ(encodeUtf8(lacking), "");
}

TEST(FontAtlas, MissingGlyphsListsWhatNoFontHas) {
  auto atlas = makeAtlas();
  std::string text = "Ok 中文 ";
  appendUtf8(text, kNoFontHasIt);
  text += "\n\t";
  appendUtf8(text, kNoFontHasIt);
  EXPECT_EQ(atlas->missingGlyphs(text), std::u32string(1, kNoFontHasIt));
  EXPECT_TRUE(atlas->missingGlyphs("<color=#ff0000>Привет</color>", true).empty());
  // A missing character is drawn as the first font's box, and reported once.
  LogCapture capture;
  const AtlasGlyph* box = atlas->glyph(kNoFontHasIt);
  atlas->glyph(kNoFontHasIt);
  EXPECT_TRUE(box->missing);
  EXPECT_GT(box->width, 0);
  EXPECT_EQ(capture.count(LogLevel::Warning), 1u);
  EXPECT_TRUE(capture.contains("U+10FFFD"));
  EXPECT_EQ(atlas->missingGlyphs(text), std::u32string(1, kNoFontHasIt));  // still missing after drawing
}

TEST(FontAtlas, ContentCharactersComeFromLanguageTextAndJsonStrings) {
  auto atlas = makeAtlas();
  LogCapture capture;
  atlas->addContentCharacters(Resources(engine::testing::fixturePath("content")));
  // "猫" and "é" are \u escapes in the JSON; Ω and Ё are raw in the language file.
  for (char32_t cp : {U'Ω', U'Ё', U'ж', U'猫', U'é', U'i'}) EXPECT_TRUE(atlas->contains(cp)) << static_cast<unsigned>(cp);
  EXPECT_TRUE(capture.contains("Broken.json"));
}

TEST(FontAtlas, TheSharedAtlasHoldsEveryContentCharacterFromTheStart) {
  FontAtlas& atlas = FontAtlas::shared();
  std::string all;
  for (const char* file : {"Chinese", "English", "TraditionalChinese", "Spain", "Portugal", "Russian", "Japanese"}) {
    auto text = engine::testing::gameResources().readText(std::string("Language/") + file);
    ASSERT_TRUE(text) << file;
    all += *text;
  }
  for (char32_t cp : decodeUtf8(all)) {
    if (cp < 0x20) continue;
    EXPECT_TRUE(atlas.contains(cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
  }
}

// The app starts the shared atlas on a worker while its window opens: what it
// hands over is the atlas made in place, glyph for glyph and pixel for pixel,
// with its glyphs already rendered. (ctest runs each test in a process of its
// own, so shared() is made here by the worker.)
TEST(FontAtlas, TheSharedAtlasPreparedOnAWorkerIsTheOneMadeInPlace) {
  FontAtlas::prepareShared(true);
  FontAtlas& shared = FontAtlas::shared();
  Resources& resources = Resources::shared();
  FontAtlas inPlace(FontAtlas::gameFonts(resources));
  inPlace.addContentCharacters(resources);
  ASSERT_GT(inPlace.glyphCount(), 100u);
  EXPECT_EQ(shared.glyphCount(), inPlace.glyphCount());
  for (char32_t cp : {U'A', U'é', U'Я', U'的'}) {
    ASSERT_TRUE(shared.contains(cp));
    const AtlasGlyph* a = shared.glyph(cp);
    const AtlasGlyph* b = inPlace.glyph(cp);
    EXPECT_EQ(std::tie(a->x, a->y, a->width, a->height), std::tie(b->x, b->y, b->width, b->height));
  }
  EXPECT_TRUE(shared.texture()->decoded()) << "the worker rendered the glyphs";
  EXPECT_EQ(shared.texture()->pixels(), inPlace.texture()->pixels());
  FontAtlas::prepareShared(true);  // once made, asking again changes nothing
  EXPECT_EQ(&FontAtlas::shared(), &shared);
}

TEST(FontAtlas, AnUnseenCharacterIsAddedInPlaceAndTheTextureReuploads) {
  auto atlas = makeAtlas();
  atlas->addCharacters("abc");
  auto texture = atlas->texture();
  (void)texture->pixels();  // drawn already: a new glyph changes uploaded pixels
  const uint64_t version = texture->version();
  const uint64_t generation = atlas->generation();
  ASSERT_FALSE(atlas->contains(U'Я'));
  const AtlasGlyph* g = atlas->glyph(U'Я');
  EXPECT_TRUE(atlas->contains(U'Я'));
  EXPECT_GT(inkOf(*atlas, *g), 0);
  EXPECT_GT(texture->version(), version);            // same texture, pixels changed
  EXPECT_EQ(atlas->texture(), texture);
  EXPECT_EQ(atlas->generation(), generation);        // nothing moved
  const uint64_t after = texture->version();
  atlas->glyph(U'Я');
  EXPECT_EQ(texture->version(), after);              // a known glyph costs nothing
}

TEST(FontAtlas, AFullPageGrowsKeepingEarlierGlyphs) {
  FontAtlas::Settings small;
  small.width = 128;
  small.initialHeight = 128;
  small.bakeSize = 32;
  auto atlas = makeAtlas(small);
  const AtlasGlyph first = *atlas->glyph(U'W');
  const long firstInk = inkOf(*atlas, first);
  const Vec2 uvBefore = atlas->uvMin(first);
  const uint64_t generation = atlas->generation();
  // Far more than 128 x 128 holds at 32 px per em.
  atlas->addCharacters("中文字体测试汉字繁體日本語読み込み正解ゲートライバルゴール倍率報酬動画");
  EXPECT_GT(atlas->texture()->height(), 128);
  EXPECT_EQ(atlas->texture()->width(), 128);
  EXPECT_GT(atlas->generation(), generation);
  const AtlasGlyph& again = *atlas->glyph(U'W');
  EXPECT_EQ(again.x, first.x);
  EXPECT_EQ(again.y, first.y);
  EXPECT_EQ(inkOf(*atlas, again), firstInk);
  EXPECT_NE(atlas->uvMin(again).y, uvBefore.y);  // same pixels, taller texture
  for (char32_t cp : U"中文字体测试ゲート報酬") {
    if (!cp) continue;
    const AtlasGlyph* g = atlas->glyph(cp);
    EXPECT_FALSE(g->missing);
    EXPECT_LE(g->y + g->height, atlas->texture()->height());
    EXPECT_GT(inkOf(*atlas, *g), 0);
  }
}

TEST(FontAtlas, GlyphsPlacedBeforeTheFirstDrawAreRenderedThenThroughGrowth) {
  FontAtlas::Settings small;
  small.width = 128;
  small.initialHeight = 128;
  small.bakeSize = 32;
  const char* text = "W中文字体测试汉字繁體日本語読み込み正解ゲートライバルゴール倍率報酬動画";
  // One atlas drawn from the start (every glyph rendered as it comes), one never drawn until the end.
  auto eager = makeAtlas(small);
  (void)eager->texture()->pixels();
  eager->addCharacters(text);
  auto lazy = makeAtlas(small);
  lazy->addCharacters(text);
  EXPECT_FALSE(lazy->texture()->decoded()) << "nothing drawn: no glyph rendered yet";
  EXPECT_GT(lazy->texture()->height(), 128);
  EXPECT_EQ(lazy->texture()->height(), eager->texture()->height());
  for (char32_t cp : decodeUtf8(text)) {
    const AtlasGlyph& a = *eager->glyph(cp);
    const AtlasGlyph& b = *lazy->glyph(cp);
    ASSERT_EQ(a.x, b.x);
    ASSERT_EQ(a.y, b.y);
    EXPECT_GT(inkOf(*lazy, b), 0);
    EXPECT_EQ(inkOf(*lazy, b), inkOf(*eager, a));
  }
  // Drawn now: a new glyph renders at once.
  EXPECT_GT(inkOf(*lazy, *lazy->glyph(U'Ж')), 0);
}

TEST(FontAtlas, AnAtlasAtItsSizeLimitDrawsBoxesInsteadOfGrowing) {
  FontAtlas::Settings tiny;
  tiny.width = 128;
  tiny.initialHeight = 128;
  tiny.maxHeight = 128;
  tiny.bakeSize = 32;
  auto atlas = makeAtlas(tiny);
  LogCapture capture;
  const std::u32string text = U"中文字体测试汉字繁體日本語読み込み正解ゲートライバルゴール倍率報酬動画";
  atlas->addCodepoints(text);
  EXPECT_TRUE(capture.contains("full"));
  EXPECT_EQ(atlas->texture()->height(), 128);
  size_t boxes = 0;
  for (char32_t cp : text) {
    const AtlasGlyph* g = atlas->glyph(cp);
    boxes += g->missing;
    EXPECT_LE(g->y + g->height, 128);
  }
  EXPECT_GT(boxes, 0u);
  EXPECT_TRUE(atlas->missingGlyphs(encodeUtf8(text)).empty());  // the fonts have them; only room is short
}

TEST(FontAtlas, GlyphsDoNotOverlap) {
  auto atlas = makeAtlas();
  const std::u32string text = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789ЖЯ中文ひらがな";
  atlas->addCodepoints(text);
  std::vector<const AtlasGlyph*> glyphs;
  for (char32_t cp : text) glyphs.push_back(atlas->glyph(cp));
  for (size_t i = 0; i < glyphs.size(); ++i)
    for (size_t j = i + 1; j < glyphs.size(); ++j) {
      const AtlasGlyph& a = *glyphs[i];
      const AtlasGlyph& b = *glyphs[j];
      bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << static_cast<unsigned>(a.codepoint) << " overlaps " << static_cast<unsigned>(b.codepoint);
    }
}

TEST(FontAtlas, BadFontsAreRefusedAndAnEmptyChainStillLaysOut) {
  LogCapture capture;
  EXPECT_EQ(Font::fromFile(engine::testing::fixturePath("not_a_font.ttf")), nullptr);
  EXPECT_EQ(Font::fromFile(engine::testing::fixturePath("no_such_font.ttf")), nullptr);
  EXPECT_EQ(Font::fromBytes({}, "empty"), nullptr);
  EXPECT_EQ(Font::fromBytes(std::vector<uint8_t>(3, 0), "tiny"), nullptr);
  EXPECT_GE(capture.count(LogLevel::Error), 4u);

  FontAtlas empty({});
  const AtlasGlyph* g = empty.glyph(U'A');
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->width, 0);
  EXPECT_EQ(empty.missingGlyphs("A"), U"A");
}
