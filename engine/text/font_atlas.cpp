// The glyph atlas: stb_truetype renders, stb_rect_pack places (both from libstb).
#include "engine/text/font_atlas.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>

#include <nlohmann/json.hpp>
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include "engine/assets/json_text.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/text/rich_text.h"
#include "engine/text/utf8.h"

namespace engine {

namespace {

// The key the missing-glyph box is kept under; no code point reaches it.
constexpr char32_t kMissingKey = 0xFFFFFFFF;

const stbtt_fontinfo& infoOf(const Font& font) { return *static_cast<const stbtt_fontinfo*>(font.face()); }

// Characters that lay out as space or line structure and need no glyph.
bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

}  // namespace

// One skyline packer over a band of rows [top, top + height) of the texture.
// Growing adds a new band below the old ones; earlier bands keep their glyphs.
struct FontAtlas::Packer {
  stbrp_context context{};
  std::vector<stbrp_node> nodes;
  int top = 0;
  Packer(int width, int top_, int height) : nodes(static_cast<size_t>(width)), top(top_) {
    stbrp_init_target(&context, width, height, nodes.data(), static_cast<int>(nodes.size()));
  }
};

// Glyphs placed in the atlas before its texture was first drawn; rendered
// into the pixels then. Shared with the texture's decoder, which may outlive
// the atlas.
struct FontAtlas::Unrendered {
  struct Glyph {
    std::shared_ptr<const Font> font;
    int glyph, x, y, w, h;
    float scale;
  };
  std::vector<Glyph> glyphs;

  static void render(std::vector<uint8_t>& pixels, int textureWidth, const Glyph& g, std::vector<uint8_t>& coverage) {
    coverage.assign(static_cast<size_t>(g.w) * g.h, 0);
    stbtt_MakeGlyphBitmap(&infoOf(*g.font), coverage.data(), g.w, g.h, g.w, g.scale, g.scale, g.glyph);
    for (int row = 0; row < g.h; ++row)
      std::memcpy(pixels.data() + static_cast<size_t>(g.y + row) * textureWidth + g.x,
                  coverage.data() + static_cast<size_t>(row) * g.w, static_cast<size_t>(g.w));
  }
};

struct FontAtlas::Pending {
  char32_t codepoint;
  AtlasGlyph glyph;
  int x0, y0;  // bitmap box from stb_truetype, y down
  bool placed = false;
};

FontAtlas::FontAtlas(std::vector<std::shared_ptr<const Font>> fonts) : FontAtlas(std::move(fonts), Settings{}) {}

FontAtlas::FontAtlas(std::vector<std::shared_ptr<const Font>> fonts, Settings settings)
    : settings_(settings) {
  for (auto& f : fonts)
    if (f) fonts_.push_back(std::move(f));
  AA_ASSERT(settings_.bakeSize > 0 && settings_.width > 0 && settings_.initialHeight > 0,
            "FontAtlas settings need a positive bake size and texture size");
  unrendered_ = std::make_shared<Unrendered>();
  texture_ = blankTexture(settings_.initialHeight);
  texture_->wrap = Texture::Wrap::Clamp;
  packer_ = std::make_unique<Packer>(settings_.width, 0, settings_.initialHeight);
  if (fonts_.empty()) log::error("font atlas: no font loaded; every character will be blank");
  std::vector<char32_t> first{kMissingKey};
  bake(std::move(first));
}

FontAtlas::~FontAtlas() = default;

std::shared_ptr<Texture> FontAtlas::blankTexture(int height) {
  const int width = settings_.width;
  std::shared_ptr<Unrendered> unrendered = unrendered_;
  // Coverage only, drawn as white: filtering never darkens the glyphs' edges.
  return Texture::deferred(width, height, [width, height, unrendered] {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 0);
    std::vector<uint8_t> coverage;
    for (const Unrendered::Glyph& g : unrendered->glyphs)
      if (g.y + g.h <= height) Unrendered::render(pixels, width, g, coverage);
    return pixels;
  }, "FontAtlas", Texture::Format::Coverage8);
}

std::vector<std::shared_ptr<const Font>> FontAtlas::gameFonts(Resources& resources) {
  std::vector<std::shared_ptr<const Font>> fonts;
  for (const char* path : {"Fonts/DejaVuSans", "Fonts/WenQuanYiMicroHei"}) {
    auto file = resources.locate(path, {".ttf", ".ttc", ".otf"});
    if (!file) {
      log::error("font atlas: font '%s' not found under %s", path, resources.root().string().c_str());
      continue;
    }
    if (auto font = Font::fromFile(*file)) fonts.push_back(std::move(font));
  }
  return fonts;
}

namespace {

// The game's atlas from the assets under `root`, through a Resources of its own
// (nothing shared with the thread that may be loading the scene meanwhile).
FontAtlas* makeGameAtlas(const std::filesystem::path& root, bool renderGlyphs) {
  Resources resources(root);
  auto* atlas = new FontAtlas(FontAtlas::gameFonts(resources));
  atlas->addContentCharacters(resources);
  if (renderGlyphs) (void)atlas->texture()->pixels();  // the texture renders its glyphs when first read
  return atlas;
}

// The game's atlas once made, or the worker making it. Only the main thread
// asks for either.
struct SharedAtlas {
  FontAtlas* atlas = nullptr;
  std::future<FontAtlas*> making;
};

SharedAtlas& sharedAtlas() {
  static auto* shared = new SharedAtlas();
  return *shared;
}

}  // namespace

void FontAtlas::prepareShared(bool renderGlyphs) {
#ifndef __EMSCRIPTEN__
  SharedAtlas& s = sharedAtlas();
  if (!s.atlas && !s.making.valid())
    s.making = std::async(std::launch::async, makeGameAtlas, Resources::shared().root(), renderGlyphs);
#else
  (void)renderGlyphs;
#endif
}

FontAtlas& FontAtlas::shared() {
  SharedAtlas& s = sharedAtlas();
  if (!s.atlas) s.atlas = s.making.valid() ? s.making.get() : makeGameAtlas(Resources::shared().root(), false);
  return *s.atlas;
}

int FontAtlas::fontFor(char32_t codepoint) const {
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i]->hasGlyph(codepoint)) return static_cast<int>(i);
  return -1;
}

bool FontAtlas::hasGlyph(char32_t codepoint) const { return isControl(codepoint) || fontFor(codepoint) >= 0; }

void FontAtlas::addCharacters(std::string_view utf8) { addCodepoints(decodeUtf8(utf8)); }

void FontAtlas::addCodepoints(std::u32string_view codepoints) {
  std::vector<char32_t> todo;
  for (char32_t cp : codepoints)
    if (!isControl(cp) && !glyphs_.count(cp)) todo.push_back(cp);
  std::sort(todo.begin(), todo.end());
  todo.erase(std::unique(todo.begin(), todo.end()), todo.end());
  if (!todo.empty()) bake(std::move(todo));
}

namespace {

void gatherJsonStrings(const nlohmann::json& j, std::string& out) {
  if (j.is_string()) {
    out += j.get_ref<const std::string&>();
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      out += it.key();
      gatherJsonStrings(it.value(), out);
    }
  } else if (j.is_array()) {
    for (const auto& e : j) gatherJsonStrings(e, out);
  }
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

void FontAtlas::addContentCharacters(const Resources& resources) {
  std::string all;
  std::error_code ec;
  for (const char* folder : {"Language", "Config"}) {
    auto dir = resources.root() / folder;
    if (!std::filesystem::is_directory(dir, ec)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      auto ext = entry.path().extension();
      if (ext == ".txt") {
        all += readFile(entry.path());
      } else if (ext == ".json") {
        // Strings, not raw bytes: a \u escape names a character too.
        auto json = parseJsonText(readFile(entry.path()), entry.path().string(), nullptr);
        if (!json)
          log::warn("font atlas: %s is not valid JSON; its characters are added when first drawn",
                    entry.path().string().c_str());
        else
          gatherJsonStrings(*json, all);
      }
    }
  }
  // Content texts may carry markup; the tags' own letters are harmless extras.
  addCharacters(all);
}

const AtlasGlyph* FontAtlas::glyph(char32_t codepoint) {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return &it->second;
  if (isControl(codepoint)) codepoint = ' ';
  it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return &it->second;
  std::vector<char32_t> one{codepoint};
  bake(std::move(one));
  it = glyphs_.find(codepoint);
  return it == glyphs_.end() ? &glyphs_.at(kMissingKey) : &it->second;
}

std::u32string FontAtlas::missingGlyphs(std::string_view utf8, bool richText) const {
  std::u32string text = richText ? parseRichText(utf8, true).text : decodeUtf8(utf8);
  std::u32string missing;
  for (char32_t cp : text) {
    if (isControl(cp) || missing.find(cp) != std::u32string::npos) continue;
    if (fontFor(cp) < 0) missing.push_back(cp);
  }
  return missing;
}

float FontAtlas::ascent(float size) const { return fonts_.empty() ? size * 0.8f : fonts_[0]->ascent(size); }
float FontAtlas::descent(float size) const { return fonts_.empty() ? -size * 0.2f : fonts_[0]->descent(size); }
float FontAtlas::lineHeight(float size) const {
  return fonts_.empty() ? size * 1.2f : fonts_[0]->lineHeight(size);
}

float FontAtlas::kerning(const AtlasGlyph& a, const AtlasGlyph& b, float size) const {
  if (a.font != b.font || a.missing || b.missing || fonts_.empty()) return 0;
  return fonts_[a.font]->kerning(a.glyph, b.glyph, size);
}

Vec2 FontAtlas::uvMin(const AtlasGlyph& g) const {
  return {static_cast<float>(g.x) / texture_->width(),
          1.0f - static_cast<float>(g.y + g.height) / texture_->height()};
}

Vec2 FontAtlas::uvMax(const AtlasGlyph& g) const {
  return {static_cast<float>(g.x + g.width) / texture_->width(), 1.0f - static_cast<float>(g.y) / texture_->height()};
}

void FontAtlas::bake(std::vector<char32_t> codepoints) {
  const float size = static_cast<float>(settings_.bakeSize);
  const int pad = settings_.padding;
  std::vector<Pending> pending;
  pending.reserve(codepoints.size());
  const AtlasGlyph* missingBox = nullptr;
  if (auto it = glyphs_.find(kMissingKey); it != glyphs_.end()) missingBox = &it->second;

  for (char32_t cp : codepoints) {
    int font = cp == kMissingKey ? (fonts_.empty() ? -1 : 0) : fontFor(cp);
    if (font < 0 && cp != kMissingKey) {
      // Drawn as the missing-glyph box, which shares the box's pixels.
      if (!warnedMissing_[cp]) {
        warnedMissing_[cp] = true;
        log::warn("font atlas: no font has U+%04X; drawing a box", static_cast<unsigned>(cp));
      }
      AtlasGlyph g = missingBox ? *missingBox : AtlasGlyph{};
      g.codepoint = cp;
      g.missing = true;
      glyphs_[cp] = g;
      continue;
    }
    Pending p{};
    p.codepoint = cp;
    p.glyph.codepoint = cp;
    p.glyph.missing = cp == kMissingKey;
    if (font < 0) {  // no fonts at all: a blank of some width keeps layout sane
      p.glyph.advance = size * 0.5f;
      p.placed = true;
      pending.push_back(p);
      continue;
    }
    const Font& f = *fonts_[font];
    const stbtt_fontinfo& info = infoOf(f);
    int glyph = cp == kMissingKey ? 0 : f.glyphIndex(cp);
    float scale = f.scaleForSize(size);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    p.glyph.font = font;
    p.glyph.glyph = glyph;
    p.glyph.advance = f.advance(glyph, size);
    p.x0 = x0;
    p.y0 = y0;
    if (x1 > x0 && y1 > y0) {
      p.glyph.width = x1 - x0 + 2 * pad;
      p.glyph.height = y1 - y0 + 2 * pad;
      // Box of the padded bitmap relative to the pen, y up.
      p.glyph.boxMin = {static_cast<float>(x0 - pad), static_cast<float>(-y1 - pad)};
      p.glyph.boxMax = {static_cast<float>(x1 + pad), static_cast<float>(-y0 + pad)};
    } else {
      p.placed = true;  // blank (a space): advance only
    }
    pending.push_back(p);
  }

  // Place the bitmaps, growing the texture while some do not fit.
  while (!pack(pending)) {
    int tallest = 0;
    for (const auto& p : pending)
      if (!p.placed) tallest = std::max(tallest, p.glyph.height);
    if (texture_->height() + std::max(tallest, 1) > settings_.maxHeight) {
      log::error("font atlas: full at %d x %d; further glyphs are drawn as boxes", texture_->width(),
                 texture_->height());
      for (auto& p : pending)
        if (!p.placed) {
          // The box's pixels are already in the atlas; nothing to render.
          AtlasGlyph g = missingBox ? *missingBox : AtlasGlyph{};
          g.codepoint = p.codepoint;
          g.missing = true;
          p.glyph = g;
          p.placed = true;
          p.x0 = INT32_MIN;
        }
      break;
    }
    grow(tallest);
  }

  // Into the texture's alpha channel: now if it is drawn already, else when it
  // first is. Once the texture in use has rendered them, the list is done with
  // (a texture replaced by a grow is stale, whatever it shows).
  if (texture_->decoded()) std::vector<Unrendered::Glyph>().swap(unrendered_->glyphs);
  std::vector<uint8_t>* pixels = nullptr;
  std::vector<uint8_t> coverage;
  for (auto& p : pending) {
    AtlasGlyph& g = p.glyph;
    if (g.width > 0 && p.x0 != INT32_MIN) {
      Unrendered::Glyph r{fonts_[static_cast<size_t>(g.font)], g.glyph, g.x + pad, g.y + pad, g.width - 2 * pad,
                          g.height - 2 * pad, fonts_[static_cast<size_t>(g.font)]->scaleForSize(size)};
      if (texture_->decoded()) {
        if (!pixels) pixels = &texture_->editPixels();
        Unrendered::render(*pixels, texture_->width(), r, coverage);
      } else {
        unrendered_->glyphs.push_back(std::move(r));
      }
    }
    glyphs_[p.codepoint] = g;
  }
}

bool FontAtlas::pack(std::vector<Pending>& pending) {
  std::vector<stbrp_rect> rects;
  for (size_t i = 0; i < pending.size(); ++i) {
    if (pending[i].placed) continue;
    stbrp_rect r{};
    r.id = static_cast<int>(i);
    r.w = pending[i].glyph.width;
    r.h = pending[i].glyph.height;
    rects.push_back(r);
  }
  if (rects.empty()) return true;
  int all = stbrp_pack_rects(&packer_->context, rects.data(), static_cast<int>(rects.size()));
  for (const auto& r : rects) {
    if (!r.was_packed) continue;
    Pending& p = pending[static_cast<size_t>(r.id)];
    p.glyph.x = r.x;
    p.glyph.y = packer_->top + r.y;
    p.placed = true;
  }
  return all != 0;
}

void FontAtlas::grow(int minExtraHeight) {
  // Same width, more rows: old glyphs keep their pixel rectangles, only their
  // v coordinates change, so a new texture object and generation tell users.
  const int oldHeight = texture_->height();
  int extra = settings_.width;
  while (extra < minExtraHeight) extra += settings_.width;
  const int newHeight = std::min(oldHeight + extra, settings_.maxHeight);
  std::shared_ptr<Texture> texture;
  if (texture_->decoded()) {
    std::vector<uint8_t> pixels(static_cast<size_t>(settings_.width) * newHeight, 0);
    std::memcpy(pixels.data(), texture_->pixels().data(), texture_->pixels().size());
    texture = Texture::fromPixels(settings_.width, newHeight, std::move(pixels), "FontAtlas", Texture::Format::Coverage8);
  } else {
    // Never drawn yet: the taller one renders every glyph placed so far when it is.
    texture = blankTexture(newHeight);
  }
  texture->wrap = texture_->wrap;
  texture->filter = texture_->filter;
  texture->mipmaps = texture_->mipmaps;
  texture_ = std::move(texture);
  packer_ = std::make_unique<Packer>(settings_.width, oldHeight, newHeight - oldHeight);
  ++generation_;
  log::info("font atlas: grew to %d x %d", settings_.width, newHeight);
}

std::u32string missingGlyphs(std::string_view utf8, bool richText) {
  return FontAtlas::shared().missingGlyphs(utf8, richText);
}

}  // namespace engine
