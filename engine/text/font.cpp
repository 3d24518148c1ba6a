// TrueType faces through stb_truetype (compiled into libstb; no implementation here).
#include "engine/text/font.h"

#include <stb/stb_truetype.h>

#include "engine/core/file_bytes.h"
#include "engine/core/log.h"

namespace engine {

struct Font::Face {
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;  // font units
};

Font::~Font() = default;

std::shared_ptr<Font> Font::fromBytes(std::vector<uint8_t> bytes, std::string name) {
  if (bytes.size() < 12) {
    log::error("font '%s': %zu bytes is too short for a font", name.c_str(), bytes.size());
    return nullptr;
  }
  // stb_truetype trusts the offsets inside the file; check the header at least
  // names a face before handing it the bytes.
  int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  if (offset < 0 || static_cast<size_t>(offset) + 12 > bytes.size()) {
    log::error("font '%s': not a TrueType font or collection", name.c_str());
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->bytes_ = std::move(bytes);
  font->name_ = std::move(name);
  font->face_ = std::make_unique<Face>();
  if (!stbtt_InitFont(&font->face_->info, font->bytes_.data(), offset)) {
    log::error("font '%s': stb_truetype cannot read it", font->name_.c_str());
    return nullptr;
  }
  stbtt_GetFontVMetrics(&font->face_->info, &font->face_->ascent, &font->face_->descent, &font->face_->lineGap);
  return font;
}

std::shared_ptr<Font> Font::fromFile(const std::filesystem::path& path) {
  auto bytes = readFileBytes(path);
  if (!bytes) {
    log::error("font '%s': cannot read the file", path.string().c_str());
    return nullptr;
  }
  return fromBytes(std::move(*bytes), path.stem().string());
}

int Font::glyphIndex(char32_t codepoint) const {
  if (codepoint > 0x10FFFF) return 0;
  return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint));
}

bool Font::hasGlyph(char32_t codepoint) const { return glyphIndex(codepoint) != 0; }

float Font::scaleForSize(float size) const { return stbtt_ScaleForMappingEmToPixels(&face_->info, size); }
float Font::ascent(float size) const { return face_->ascent * scaleForSize(size); }
float Font::descent(float size) const { return face_->descent * scaleForSize(size); }
float Font::lineGap(float size) const { return face_->lineGap * scaleForSize(size); }
float Font::lineHeight(float size) const {
  return (face_->ascent - face_->descent + face_->lineGap) * scaleForSize(size);
}

float Font::advance(int glyph, float size) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &bearing);
  return advance * scaleForSize(size);
}

float Font::kerning(int glyphA, int glyphB, float size) const {
  return stbtt_GetGlyphKernAdvance(&face_->info, glyphA, glyphB) * scaleForSize(size);
}

const void* Font::face() const { return &face_->info; }

}  // namespace engine
