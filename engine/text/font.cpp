// TrueType faces through stb_truetype (compiled into libstb; no implementation here).
#include "engine/text/font.h"

#include <fcntl.h>
#include <stb/stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "engine/core/file_bytes.h"
#include "engine/core/log.h"

namespace engine {

// Loads a font's bytes, from a vector or a mapped file, and answers glyph and metric queries over
// them. Both loaders end in fromStorage, which checks the header, lets stb_truetype parse the face
// and hands back a Font that shares ownership of the bytes. The parsed face points into those
// bytes, so they must live as long as it does. Metrics are kept in font units and scaled on each
// query.
struct Font::Face {
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;  // font units
};

// Defined here because unique_ptr can only destroy Face where the type is complete.
Font::~Font() = default;

std::shared_ptr<Font> Font::fromBytes(std::vector<uint8_t> bytes, std::string name) {
  auto storage = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  return fromStorage(storage, storage->data(), storage->size(), std::move(name));
}

std::shared_ptr<Font> Font::fromStorage(std::shared_ptr<const void> storage, const uint8_t* data, size_t size,
                                        std::string name) {
  // The upper bound keeps offsets within the int that stb_truetype uses.
  if (size < 12 || size > static_cast<size_t>(INT32_MAX)) {
    log::error("font '%s': %zu bytes is %s for a font", name.c_str(), size, size < 12 ? "too short" : "too long");
    return nullptr;
  }
  // stb_truetype trusts the offsets inside the file; check the header at least
  // names a face before handing it the bytes.
  int offset = stbtt_GetFontOffsetForIndex(data, 0);
  // A negative offset means no face was recognised; testing it first keeps the cast from wrapping.
  if (offset < 0 || static_cast<size_t>(offset) + 12 > size) {
    log::error("font '%s': not a TrueType font or collection", name.c_str());
    return nullptr;
  }
  // The constructor is private, so make_shared cannot reach it.
  std::shared_ptr<Font> font(new Font());
  font->storage_ = std::move(storage);
  font->data_ = data;
  font->size_ = size;
  font->name_ = std::move(name);
  font->face_ = std::make_unique<Face>();
  if (!stbtt_InitFont(&font->face_->info, font->data_, offset)) {
    log::error("font '%s': stb_truetype cannot read it", font->name_.c_str());
    return nullptr;
  }
  stbtt_GetFontVMetrics(&font->face_->info, &font->face_->ascent, &font->face_->descent, &font->face_->lineGap);
  return font;
}

namespace {

// A file mapped read-only for as long as the pointer lives.
struct MappedFile {
  // mmap reports failure as MAP_FAILED, not null, so this marks "nothing to unmap".
  void* address = MAP_FAILED;
  size_t size = 0;
  ~MappedFile() {
    if (address != MAP_FAILED) munmap(address, size);
  }
};

}  // namespace

std::shared_ptr<Font> Font::fromFile(const std::filesystem::path& path) {
  std::string name = path.stem().string();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 12) {
    auto mapped = std::make_shared<MappedFile>();
    mapped->size = static_cast<size_t>(info.st_size);
    // The mapping outlives the descriptor, which can be closed at once. If mmap fails, control
    // falls through to the plain read below.
    mapped->address = mmap(nullptr, mapped->size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped->address != MAP_FAILED) {
      const auto* data = static_cast<const uint8_t*>(mapped->address);
      return fromStorage(mapped, data, mapped->size, std::move(name));
    }
  } else if (fd >= 0) {
    ::close(fd);
  }
  // Not mappable (a pipe, an empty or short file): read as it is, and judged like any bytes.
  auto bytes = readFileBytes(path);
  if (!bytes) {
    log::error("font '%s': cannot read the file", path.string().c_str());
    return nullptr;
  }
  return fromBytes(std::move(*bytes), std::move(name));
}

int Font::glyphIndex(char32_t codepoint) const {
  // Keeps the cast in range: 0xFFFFFFFF would otherwise become -1.
  if (codepoint > 0x10FFFF) return 0;
  return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint));
}

bool Font::hasGlyph(char32_t codepoint) const { return glyphIndex(codepoint) != 0; }

float Font::scaleForSize(float size) const { return stbtt_ScaleForMappingEmToPixels(&face_->info, size); }
float Font::ascent(float size) const { return face_->ascent * scaleForSize(size); }
float Font::descent(float size) const { return face_->descent * scaleForSize(size); }
float Font::lineGap(float size) const { return face_->lineGap * scaleForSize(size); }
float Font::lineHeight(float size) const {
  // Descent is negative, so subtracting it adds height: 1900 - (-500) + 0 = 2400 units, or 18.75
  // pixels at size 16 with 2048 units per em.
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

// Points into this Font, so the caller must keep the Font alive while using it.
const void* Font::face() const { return &face_->info; }

}  // namespace engine
