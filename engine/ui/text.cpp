/*
 * Lays out a string only when something it depends on has changed, and turns the resulting glyph
 * quads into a mesh. buildMesh calls refresh, which compares the inputs of the last layout with
 * the current ones; the cache is mutable because drawing is const.
 */
#include "engine/ui/text.h"

#include "engine/text/font_atlas.h"

namespace engine {

namespace {
// A field added to TextSettings has to be compared here too, or refresh would keep a stale layout
// when it changes.
bool sameSettings(const TextSettings& a, const TextSettings& b) {
  return a.fontSize == b.fontSize && a.color == b.color && a.alignment == b.alignment &&
         a.lineSpacing == b.lineSpacing && a.richText == b.richText && a.horizontalOverflow == b.horizontalOverflow &&
         a.verticalOverflow == b.verticalOverflow && a.bestFit == b.bestFit && a.minSize == b.minSize &&
         a.maxSize == b.maxSize;
}
}  // namespace

FontAtlas& Text::font() const { return atlas ? *atlas : FontAtlas::shared(); }

TextSettings Text::settings() const {
  TextSettings s;
  s.fontSize = fontSize > 0 ? fontSize : 1;
  s.color = drawColor();
  s.alignment = alignment;
  s.lineSpacing = lineSpacing;
  s.richText = richText;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.bestFit = bestFit;
  s.minSize = minSize;
  s.maxSize = maxSize;
  return s;
}

void Text::refresh(const UiRect& rect) const {
  FontAtlas& atlasRef = font();
  TextSettings s = settings();
  if (laidOut_ && laidText_ == text && sameSettings(laidSettings_, s) && laidRect_ == rect &&
      layout_.atlasGeneration == atlasRef.generation())
    return;
  layout_ = layoutText(atlasRef, text, s, TextRect{rect.x, rect.y, rect.width, rect.height});
  laidText_ = text;
  laidSettings_ = s;
  laidRect_ = rect;
  laidOut_ = true;
}

void Text::buildMesh(const UiRect& rect, UiMesh& out) const {
  out.clear();
  if (text.empty()) return;
  refresh(rect);
  for (const GlyphQuad& q : layout_.quads) out.addQuad(q.min, q.max, q.uvMin, q.uvMax, q.color);
}

const Texture* Text::texture() const {
  // The quads' texture coordinates belong to the texture kept with the layout; before the first
  // layout the atlas supplies one.
  if (layout_.texture) return layout_.texture.get();
  return font().texture().get();
}

Vec2 Text::preferredSize() const {
  if (text.empty()) return {0, 0};
  // Measured anew on each call, leaving the cached layout alone.
  return measureText(font(), text, settings(), 0);
}

}  // namespace engine
