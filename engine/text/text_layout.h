// Lays out UTF-8 text in a rectangle: lines broken at '\n' and wrapped at the
// rectangle's width (at spaces, or between any two CJK characters, or inside a
// word too long for a line), aligned on nine anchors, with line spacing, rich
// text and best fit. The result is one quad per visible glyph with atlas uvs
// and colour; the caller draws them (UI draw list, 3D text mesh).
//
// Units are pixels, y up: UI passes window pixels, 3D text its own units. A
// zero width means no wrapping (the anchor's side or centre sits at rect.x);
// a zero height puts the block's top, middle or bottom at rect.y.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/font_atlas.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalOverflow { Wrap, Overflow };
// Truncate drops the lines that do not fit the rectangle's height entirely.
enum class VerticalOverflow { Overflow, Truncate };

// 0 left, 0.5 centre, 1 right / 1 top, 0.5 middle, 0 bottom.
float horizontalFactor(TextAnchor anchor);
float verticalFactor(TextAnchor anchor);

struct TextSettings {
  float fontSize = 32;  // pixels per em
  Rgba color = Rgba::white();
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;  // times the font's line height
  bool richText = true;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
  // Best fit: the largest whole size in [minSize, maxSize] at which the text
  // fits the rectangle (fontSize is then ignored); minSize when none fits.
  bool bestFit = false;
  float minSize = 10;
  float maxSize = 40;
  bool operator==(const TextSettings&) const = default;
};

struct TextRect {
  float x = 0, y = 0;  // bottom-left corner
  float width = 0, height = 0;
  bool operator==(const TextRect&) const = default;
};

struct GlyphQuad {
  Vec2 min, max;      // bottom-left and top-right corners
  Vec2 uvMin, uvMax;  // atlas coordinates at those corners (Sprite's convention)
  Rgba color;
  char32_t codepoint = 0;
  uint32_t line = 0;
  uint32_t charIndex = 0;  // position of the character in the visible text
};

struct TextLine {
  float left = 0;      // x where the line starts after alignment
  float width = 0;     // advance width of the line
  float baseline = 0;  // y of the baseline
  float height = 0;    // line height (tallest size on the line, times line spacing)
  uint32_t firstQuad = 0;
  uint32_t quadCount = 0;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  Vec2 min{0, 0}, max{0, 0};  // box of the laid-out lines (advance widths, line heights)
  Vec2 size{0, 0};            // max - min: the preferred size of the text
  float fontSize = 0;         // the size used (best fit picks it)
  bool fits = true;           // every line is within the rectangle (a zero side always fits)
  std::shared_ptr<Texture> texture;  // the atlas page the uvs point into
  uint64_t atlasGeneration = 0;      // relayout when the atlas's generation differs
};

TextLayout layoutText(FontAtlas& atlas, std::string_view utf8, const TextSettings& settings, const TextRect& rect);
// The size the text takes, wrapped at `maxWidth` when it is above 0 and the
// settings wrap; best fit is not applied.
Vec2 measureText(FontAtlas& atlas, std::string_view utf8, const TextSettings& settings, float maxWidth = 0);
// The size best fit picks for this rectangle.
float bestFitSize(FontAtlas& atlas, std::string_view utf8, const TextSettings& settings, Vec2 rectSize);

}  // namespace engine
