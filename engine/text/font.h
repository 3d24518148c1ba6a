// One TrueType face in memory (stb_truetype over the file's bytes). Sizes are
// pixels per em. A font from a file is mapped, not read: only the parts of it
// that are used (its tables, the glyphs drawn) take memory. Fonts are resources: Resources::load<Font>("Fonts/DejaVuSans")
// reads assets/Fonts/DejaVuSans.ttf once registerTextComponents() has run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // nullptr (and a logged error) when the bytes are not a font stb_truetype can read.
  static std::shared_ptr<Font> fromBytes(std::vector<uint8_t> bytes, std::string name);
  static std::shared_ptr<Font> fromFile(const std::filesystem::path& path);

  const std::string& name() const { return name_; }
  bool hasGlyph(char32_t codepoint) const;
  int glyphIndex(char32_t codepoint) const;  // 0 when the face lacks it

  // Vertical metrics at `size` pixels per em, y up: ascent > 0, descent < 0.
  float ascent(float size) const;
  float descent(float size) const;
  float lineGap(float size) const;
  // Baseline to baseline: ascent - descent + line gap.
  float lineHeight(float size) const;
  float advance(int glyph, float size) const;
  float kerning(int glyphA, int glyphB, float size) const;
  float scaleForSize(float size) const;  // font units to pixels

  // The stb_truetype face, for the atlas; opaque to everyone else.
  const void* face() const;

 private:
  Font() = default;
  struct Face;
  static std::shared_ptr<Font> fromStorage(std::shared_ptr<const void> storage, const uint8_t* data, size_t size,
                                           std::string name);

  std::unique_ptr<Face> face_;
  std::shared_ptr<const void> storage_;  // owns the bytes the face reads straight from
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  std::string name_;
};

}  // namespace engine
