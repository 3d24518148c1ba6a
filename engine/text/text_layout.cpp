// Text layout: per-character metrics, greedy line breaking, alignment, quads.
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/line_breaks.h"
#include "engine/text/rich_text.h"

namespace engine {

namespace {

// Turns text into positioned, textured quads. Markup is parsed first and the atlas gets all the
// characters; then a Layouter measures them at one size (prepare) and cuts them into lines
// (breakLines), after which the block is aligned and a pen walks each line to emit quads. Best fit
// repeats the two Layouter steps for each size it tries. The character table belongs to the last
// size prepared, so breakLines and the quad loop rely on a prepare call at the size they use.
// Comparisons with the rectangle allow a small tolerance for rounding.
constexpr float kEpsilon = 1e-3f;

bool isSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }  // not U+00A0: it must not break

struct CharInfo {
  const AtlasGlyph* glyph = nullptr;
  float size = 0;
  float advance = 0;  // including bold widening and kerning towards the next character
  float bold = 0;     // sideways offset of the fake-bold second copy
  Rgba color;
};

struct Lines {
  struct Range {
    uint32_t begin, end;  // characters [begin, end), trailing spaces included
    float width;          // advance width without trailing spaces
    float size;           // largest size on the line
  };
  std::vector<Range> ranges;
  bool brokeWord = false;  // a word was split for lack of width
  float widest = 0;
};

// Measures from the first line's ascent to the last one's descent, which is subtracted because it
// is negative below the baseline. With ascent 30, descent -8, line height 40 and spacing 1, two
// lines take 30 + 40 + 8 = 78.
float blockHeight(const FontAtlas& atlas, const std::vector<Lines::Range>& ranges, size_t count, float spacing) {
  if (count == 0) return 0;
  float h = atlas.ascent(ranges[0].size);
  for (size_t i = 1; i < count; ++i) h += atlas.lineHeight(ranges[i].size) * spacing;
  return h - atlas.descent(ranges[count - 1].size);
}

class Layouter {
 public:
  Layouter(FontAtlas& atlas, const RichText& rt, const TextSettings& settings)
      : atlas_(atlas), rt_(rt), settings_(settings) {}

  // Rebuilds the whole table, so it can be called again for another size. A size set by a tag wins
  // over `size`, so such characters do not shrink during best fit.
  void prepare(float size) {
    const float bake = static_cast<float>(atlas_.bakeSize());
    chars_.assign(rt_.text.size(), CharInfo{});
    const AtlasGlyph* space = atlas_.glyph(' ');
    for (size_t i = 0; i < rt_.text.size(); ++i) {
      char32_t cp = rt_.text[i];
      const RichTextStyle& style = rt_.styles[rt_.styleOf[i]];
      CharInfo& c = chars_[i];
      c.size = style.size > 0 ? style.size : size;
      c.color = style.hasColor ? style.color : settings_.color;
      if (cp == '\t') {
        c.glyph = space;
        // A tab is four spaces wide: a space of 12 at bake size 48 gives 12 * 24 / 48 * 4 = 24 at
        // size 24.
        c.advance = space->advance * c.size / bake * 4;
        continue;
      }
      // Controls, '\n' among them, still get an entry, so that indices into chars_ and the text
      // stay the same.
      if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
        c.glyph = space;  // invisible, no width
        continue;
      }
      c.glyph = atlas_.glyph(cp);
      c.advance = c.glyph->advance * c.size / bake;
      if (style.bold) {
        // The offset is 4% of the size but at least 1, so size 50 gives 2. Adding it to the
        // advance makes room for the second copy.
        c.bold = std::max(1.0f, c.size * 0.04f);
        c.advance += c.bold;
      }
      // Kerning widens or narrows the previous character's advance, and is applied only between
      // equal sizes because it is computed for a single size.
      if (i > 0 && chars_[i - 1].glyph && chars_[i - 1].size == c.size)
        chars_[i - 1].advance += atlas_.kerning(*chars_[i - 1].glyph, *c.glyph, c.size);
    }
  }

  // Needs i >= 1. A break is refused before a blank and allowed after one, so a run of blanks
  // stays at the end of the earlier line.
  bool breakAllowed(size_t i) const {
    char32_t prev = rt_.text[i - 1], cur = rt_.text[i];
    if (isSpace(cur)) return false;
    if (isSpace(prev)) return true;
    return cjkBreakAllowed(prev, cur);
  }

  // Fills each line as far as it goes, then falls back to the last allowed break. With width 100
  // and every character 30 wide, "ab cd" overflows at c (90 + 30 = 120), so the first line is "ab
  // " with width 60 and the second is "cd".
  Lines breakLines(float width, float baseSize) const {
    Lines lines;
    const bool wrap = settings_.horizontalOverflow == HorizontalOverflow::Wrap && width > 0;
    const std::u32string& text = rt_.text;
    const size_t n = text.size();
    const auto push = [&](size_t begin, size_t end) {
      Lines::Range r{static_cast<uint32_t>(begin), static_cast<uint32_t>(end), 0, 0};
      size_t visibleEnd = end;
      while (visibleEnd > begin && isSpace(text[visibleEnd - 1])) --visibleEnd;
      for (size_t k = begin; k < end; ++k) {
        if (k < visibleEnd) r.width += chars_[k].advance;
        r.size = std::max(r.size, chars_[k].size);
      }
      // An empty line has no character to take a size from, but still needs a height.
      if (r.size <= 0) r.size = baseSize;
      lines.widest = std::max(lines.widest, r.width);
      lines.ranges.push_back(r);
    };
    size_t begin = 0, lastBreak = SIZE_MAX;
    float x = 0;
    for (size_t i = 0; i < n;) {
      if (text[i] == '\n') {
        push(begin, i);
        begin = i + 1, x = 0, lastBreak = SIZE_MAX;
        ++i;
        continue;
      }
      if (wrap && i > begin && breakAllowed(i)) lastBreak = i;
      const float advance = chars_[i].advance;
      // Blanks may hang past the edge, as they are not counted in the line's width. The i > begin
      // test puts at least one character on each wrapped line, so the loop advances even when the
      // width is smaller than a glyph.
      if (wrap && i > begin && !isSpace(text[i]) && x + advance > width + kEpsilon) {
        if (lastBreak != SIZE_MAX && lastBreak > begin) {
          push(begin, lastBreak);
          begin = lastBreak;
        } else {
          push(begin, i);
          begin = i;
          lines.brokeWord = true;
        }
        x = 0;
        // Characters between the break and i have moved to the new line, so their widths are
        // summed again.
        for (size_t k = begin; k < i; ++k) x += chars_[k].advance;
        lastBreak = SIZE_MAX;
        continue;  // look at character i again on the new line
      }
      x += advance;
      ++i;
    }
    // Runs even when nothing is left, so empty text and text ending in '\n' get a last empty line
    // and there is at least one range.
    push(begin, n);
    return lines;
  }

  const std::vector<CharInfo>& chars() const { return chars_; }

 private:
  FontAtlas& atlas_;
  const RichText& rt_;
  const TextSettings& settings_;
  std::vector<CharInfo> chars_;
};

bool fitsRect(const FontAtlas& atlas, const Lines& lines, const TextSettings& settings, Vec2 rect) {
  if (rect.x > 0 && lines.widest > rect.x + kEpsilon) return false;
  // Counting a split word as a misfit makes best fit prefer a smaller size that keeps words whole.
  if (rect.x > 0 && lines.brokeWord) return false;
  if (rect.y > 0 && blockHeight(atlas, lines.ranges, lines.ranges.size(), settings.lineSpacing) > rect.y + kEpsilon)
    return false;
  return true;
}

// Sizes beyond this are data errors; they would only make infinities.
constexpr float kMaxSize = 4096;

// Zero, negative, infinite and NaN sizes give the fallback, and the rest are capped.
float sanitizeSize(float size, float fallback) {
  if (!std::isfinite(size) || !(size > 0)) return fallback;
  return std::min(size, kMaxSize);
}

float pickBestFit(FontAtlas& atlas, Layouter& layouter, const TextSettings& settings, Vec2 rect) {
  const float minSize = std::max(1.0f, sanitizeSize(settings.minSize, 1));
  const float maxSize = std::max(minSize, sanitizeSize(settings.maxSize, minSize));
  int lo = static_cast<int>(std::ceil(minSize));
  int hi = static_cast<int>(std::floor(maxSize));
  if (hi < lo) hi = lo;
  // Stays at the smallest size when nothing fits.
  int best = lo;
  // Fitting is monotonic in size except for wrapping quirks; a binary search
  // finds a size that fits with no larger neighbour that does.
  while (lo <= hi) {
    // For 10 to 40 the first try is 25, then 33 if that fits or 17 if it does not.
    int mid = (lo + hi) / 2;
    layouter.prepare(static_cast<float>(mid));
    if (fitsRect(atlas, layouter.breakLines(rect.x, static_cast<float>(mid)), settings, rect)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return static_cast<float>(best);
}

}  // namespace

float horizontalFactor(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft: return 0;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return 0.5f;
    default: return 1;
  }
}

float verticalFactor(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight: return 1;
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight: return 0.5f;
    default: return 0;
  }
}

TextLayout layoutText(FontAtlas& atlas, std::string_view utf8, const TextSettings& given, const TextRect& rect) {
  // A copy, so that the spacing can be corrected; the layouter keeps a reference to it and to
  // `rt`, and both must outlive it.
  TextSettings settings = given;
  if (!std::isfinite(settings.lineSpacing)) settings.lineSpacing = 1;
  TextLayout out;
  RichText rt = parseRichText(utf8, settings.richText);
  // Every glyph first, so the atlas cannot grow (and move uvs) mid-layout.
  atlas.addCodepoints(rt.text);
  atlas.glyph(' ');
  Layouter layouter(atlas, rt, settings);
  const Vec2 rectSize{std::max(0.0f, rect.width), std::max(0.0f, rect.height)};
  float size = settings.bestFit ? pickBestFit(atlas, layouter, settings, rectSize) : sanitizeSize(settings.fontSize, 1);
  // Needed after best fit too, whose last size tried may not be the one it chose.
  layouter.prepare(size);
  Lines lines = layouter.breakLines(rectSize.x, size);
  out.fontSize = size;
  // Outside best fit a word split for lack of width still counts as fitting.
  out.fits = settings.bestFit ? fitsRect(atlas, lines, settings, rectSize)
                              : (rectSize.x <= 0 || lines.widest <= rectSize.x + kEpsilon) &&
                                    (rectSize.y <= 0 || blockHeight(atlas, lines.ranges, lines.ranges.size(),
                                                                    settings.lineSpacing) <= rectSize.y + kEpsilon);

  size_t lineCount = lines.ranges.size();
  // Lines are dropped from the end, possibly all of them. `fits` was computed before this, so it
  // still reports that the full text did not fit.
  if (settings.verticalOverflow == VerticalOverflow::Truncate && rectSize.y > 0) {
    while (lineCount > 0 && blockHeight(atlas, lines.ranges, lineCount, settings.lineSpacing) > rectSize.y + kEpsilon)
      --lineCount;
  }
  const float height = blockHeight(atlas, lines.ranges, lineCount, settings.lineSpacing);
  const float hf = horizontalFactor(settings.alignment);
  const float vf = verticalFactor(settings.alignment);
  // The free height is shared out by the factor: for y 0, rectangle height 100, block height 40
  // and factor 0.5, top is 0 + 40 + 60 * 0.5 = 70 and the block ends at 30.
  const float top = rect.y + height + (rectSize.y - height) * vf;
  const float bake = static_cast<float>(atlas.bakeSize());
  const auto& chars = layouter.chars();

  // The x limits start inverted so that the first line replaces them.
  out.min = {1e30f, top - height};
  out.max = {-1e30f, top};
  float baseline = top;
  for (size_t l = 0; l < lineCount; ++l) {
    const Lines::Range& range = lines.ranges[l];
    // These are the same steps as in blockHeight, so the last line's descent ends at top - height.
    baseline -= l == 0 ? atlas.ascent(range.size) : atlas.lineHeight(range.size) * settings.lineSpacing;
    TextLine line;
    line.width = range.width;
    // A line wider than the rectangle gives a negative remainder: 120 in 100, centred, starts 10
    // to the left of it.
    line.left = rect.x + (rectSize.x - range.width) * hf;
    line.baseline = baseline;
    line.height = atlas.lineHeight(range.size) * (l == 0 ? 1 : settings.lineSpacing);
    line.firstQuad = static_cast<uint32_t>(out.quads.size());
    out.min.x = std::min(out.min.x, line.left);
    out.max.x = std::max(out.max.x, line.left + line.width);
    float pen = line.left;
    for (uint32_t i = range.begin; i < range.end; ++i) {
      const CharInfo& c = chars[i];
      const AtlasGlyph& g = *c.glyph;
      // Blanks have no bitmap and give no quad, but the pen still moves past them.
      if (g.width > 0) {
        const float s = c.size / bake;
        GlyphQuad q;
        q.min = {pen + g.boxMin.x * s, baseline + g.boxMin.y * s};
        q.max = {pen + g.boxMax.x * s, baseline + g.boxMax.y * s};
        q.uvMin = atlas.uvMin(g);
        q.uvMax = atlas.uvMax(g);
        q.color = c.color;
        q.codepoint = rt.text[i];
        q.line = static_cast<uint32_t>(l);
        q.charIndex = i;
        out.quads.push_back(q);
        // The second copy keeps the same charIndex, so one character can own two quads, and
        // quadCount includes both.
        if (c.bold > 0) {
          q.min.x += c.bold;
          q.max.x += c.bold;
          out.quads.push_back(q);
        }
      }
      pen += c.advance;
    }
    line.quadCount = static_cast<uint32_t>(out.quads.size()) - line.firstQuad;
    out.lines.push_back(line);
  }
  // With every line truncated, the box collapses to the anchor's x instead of keeping the inverted
  // limits.
  if (out.lines.empty()) out.min.x = out.max.x = rect.x + rectSize.x * hf;
  out.size = out.max - out.min;
  out.texture = atlas.texture();
  out.atlasGeneration = atlas.generation();
  return out;
}

// Runs a full layout in a rectangle of zero height, where nothing is truncated, and keeps only the
// box size.
Vec2 measureText(FontAtlas& atlas, std::string_view utf8, const TextSettings& settings, float maxWidth) {
  TextSettings s = settings;
  s.bestFit = false;
  s.verticalOverflow = VerticalOverflow::Overflow;
  return layoutText(atlas, utf8, s, TextRect{0, 0, std::max(0.0f, maxWidth), 0}).size;
}

// Prepares its input just as layoutText does, so both arrive at the same size for the same
// rectangle.
float bestFitSize(FontAtlas& atlas, std::string_view utf8, const TextSettings& given, Vec2 rectSize) {
  TextSettings settings = given;
  if (!std::isfinite(settings.lineSpacing)) settings.lineSpacing = 1;
  RichText rt = parseRichText(utf8, settings.richText);
  atlas.addCodepoints(rt.text);
  atlas.glyph(' ');
  Layouter layouter(atlas, rt, settings);
  return pickBestFit(atlas, layouter, settings, {std::max(0.0f, rectSize.x), std::max(0.0f, rectSize.y)});
}

}  // namespace engine
