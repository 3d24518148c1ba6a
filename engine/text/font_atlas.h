// A glyph atlas over a chain of fonts: a code point is drawn from the first
// font that has it (DejaVu Sans, then WenQuanYi Micro Hei in the game's chain),
// and a code point no font has is drawn as the first font's missing-glyph box.
//
// Glyphs are coverage bitmaps rendered once at `bakeSize` pixels per em into
// one coverage texture (a byte a pixel, drawn white with that alpha; see
// Texture::Format::Coverage8) and scaled to any size when laid
// out. 48 px per em keeps the content's ~460 glyphs on one 1024 x 1024 page,
// stays sharp up to about 1.5 times that size, and the texture's mipmaps keep
// small text clean. (Distance fields would scale further but cost ~100 times
// more to bake: about 1.5 ms per CJK glyph, half a second at start.)
//
// The atlas is built at start for the content's characters and grows on demand: a new glyph is packed into
// free space and written with Texture::editPixels (the renderer re-uploads);
// when the page is full a taller texture replaces it, and generation() changes
// so that laid-out text knows its uvs are stale.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/text/font.h"

namespace engine {

class Resources;

// Where a glyph sits in the atlas and how it stands on the baseline, at the
// bake size (scale by size / bakeSize for other sizes).
struct AtlasGlyph {
  char32_t codepoint = 0;
  int font = 0;       // index in the chain
  int glyph = 0;      // glyph index in that font
  float advance = 0;  // pen advance
  // Bitmap box relative to the pen on the baseline, y up.
  Vec2 boxMin{0, 0};
  Vec2 boxMax{0, 0};
  // Pixel rectangle in the atlas texture (rows top first); empty for blanks.
  int x = 0, y = 0, width = 0, height = 0;
  bool missing = false;  // no font has it; drawn as the missing-glyph box
};

class FontAtlas {
 public:
  struct Settings {
    int bakeSize = 48;   // pixels per em the glyphs are rendered at
    int padding = 2;     // empty pixels around each glyph (mipmaps and filtering bleed)
    int width = 1024;    // texture width; the height grows in steps of `width`
    int initialHeight = 1024;
    int maxHeight = 8192;
  };

  explicit FontAtlas(std::vector<std::shared_ptr<const Font>> fonts);
  FontAtlas(std::vector<std::shared_ptr<const Font>> fonts, Settings settings);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // The game's atlas: the fonts of assets/Fonts through Resources::shared(),
  // built on first use for every character of assets/Language/*.txt and
  // assets/Config/*.json (so set the shared root before the first text).
  // With no font loaded the chain is empty and every character is missing.
  static FontAtlas& shared();
  // Starts making shared() on a worker thread: reading the content's characters
  // and rendering their glyphs (with `renderGlyphs`; a run that draws nothing
  // need not) can then pass while the window opens. Call it once the shared
  // root is set; shared() waits for the worker. Without threads (the browser) it
  // leaves shared() to make the atlas when first asked.
  static void prepareShared(bool renderGlyphs);
  // The game's font chain from `resources` (Fonts/DejaVuSans, Fonts/WenQuanYiMicroHei).
  static std::vector<std::shared_ptr<const Font>> gameFonts(Resources& resources);

  // Adds the glyphs of these characters that the atlas lacks, packed together.
  void addCharacters(std::string_view utf8);
  void addCodepoints(std::u32string_view codepoints);
  // Every character the content uses: the language files and config tables.
  void addContentCharacters(const Resources& resources);

  // The glyph of `codepoint`, rendered on first request; never null, and valid
  // for the atlas's lifetime. Control characters give the blank of a space.
  const AtlasGlyph* glyph(char32_t codepoint);
  bool contains(char32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
  // Code points of `utf8` that no font of the chain has (line breaks, tabs and
  // other controls are not counted); each listed once, in order of appearance.
  // With `richText`, markup tags are skipped.
  std::u32string missingGlyphs(std::string_view utf8, bool richText = false) const;
  bool hasGlyph(char32_t codepoint) const;

  // Metrics of the first font of the chain, at `size` pixels per em.
  float ascent(float size) const;
  float descent(float size) const;
  float lineHeight(float size) const;
  float kerning(const AtlasGlyph& a, const AtlasGlyph& b, float size) const;

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Changes whenever a texture replaces the old one (uvs of earlier layouts are stale).
  uint64_t generation() const { return generation_; }
  int bakeSize() const { return settings_.bakeSize; }
  size_t glyphCount() const { return glyphs_.size(); }
  const std::vector<std::shared_ptr<const Font>>& fonts() const { return fonts_; }
  // Texture coordinates of a glyph's bitmap corners, as Sprite has them:
  // (0, 0) at the texture's bottom-left.
  Vec2 uvMin(const AtlasGlyph& glyph) const;
  Vec2 uvMax(const AtlasGlyph& glyph) const;

 private:
  struct Packer;
  struct Pending;
  struct Unrendered;
  int fontFor(char32_t codepoint) const;
  // A blank texture of that height whose glyph bitmaps are rendered when its
  // pixels are first asked for (drawn): a run that draws nothing renders none.
  std::shared_ptr<Texture> blankTexture(int height);
  void bake(std::vector<char32_t> codepoints);
  bool pack(std::vector<Pending>& pending);
  void grow(int minExtraHeight);

  std::vector<std::shared_ptr<const Font>> fonts_;
  Settings settings_;
  std::unordered_map<char32_t, AtlasGlyph> glyphs_;
  std::shared_ptr<Texture> texture_;
  std::unique_ptr<Packer> packer_;
  std::shared_ptr<Unrendered> unrendered_;  // placed glyphs the texture has not rendered yet
  uint64_t generation_ = 1;
  mutable std::unordered_map<char32_t, bool> warnedMissing_;
};

// Code points that no font of the game's chain has (the shared atlas's fonts).
std::u32string missingGlyphs(std::string_view utf8, bool richText = false);

}  // namespace engine
