// 3D text: lays the text out and writes it as quads into the object's MeshFilter.
#include "engine/text/text_mesh.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/font_atlas.h"

namespace engine {

namespace {

// Stands in when fontSize is zero, negative, infinite or NaN; the public field itself keeps its
// value.
constexpr float kDefaultFontSize = 40;
// One em is fontSize x characterSize / kPixelsPerUnit local units.
constexpr float kPixelsPerUnit = 10;

// Meshes with per-vertex colours get the rich-text colours; without them the
// material carries the text's single colour.
template <class M>
constexpr bool kMeshHasColors = requires(M& m) { m.colors.push_back(Rgba{}); };

template <class M>
void setMeshColors(M& mesh, const std::vector<Rgba>& colors) {
  // The test has to sit in a template: only there is the discarded branch left uncompiled, so a
  // Mesh without a colors member still builds.
  if constexpr (kMeshHasColors<M>) mesh.colors = colors;
}

}  // namespace

// Rebuilds before returning, so mesh() and bounds() already match the new text. A direct write to
// the field waits for the next late tick or refresh().
void TextMesh::setText(std::string value) {
  text = std::move(value);
  refresh();
}

void TextMesh::setColor(Rgba value) {
  color = value;
  refresh();
}

// Built records only the generation number, not which atlas it came from, so two atlases with
// equal numbers would look unchanged. Clearing everBuilt_ forces the build. The pointer is held
// without ownership.
void TextMesh::setAtlas(FontAtlas* atlas) {
  atlas_ = atlas;
  everBuilt_ = false;
  refresh();
}

// Snapshot of every input the mesh depends on. A new field that affects the result must be added
// here and to Built, or changing it will not trigger a rebuild.
TextMesh::Built TextMesh::current() const {
  Built b;
  b.text = text;
  b.fontSize = fontSize;
  b.characterSize = characterSize;
  b.lineSpacing = lineSpacing;
  b.color = color;
  b.anchor = anchor;
  b.alignment = alignment;
  b.richText = richText;
  b.generation = (atlas_ ? atlas_ : &FontAtlas::shared())->generation();
  return b;
}

void TextMesh::refresh() {
  if (everBuilt_ && current() == built_) return;
  build();
}

void TextMesh::onEnable() { refresh(); }

void TextMesh::onLateUpdate() { refresh(); }

void TextMesh::build() {
  FontAtlas& atlas = atlas_ ? *atlas_ : FontAtlas::shared();
  TextSettings settings;
  settings.fontSize = fontSize > 0 && std::isfinite(fontSize) ? fontSize : kDefaultFontSize;
  settings.color = color;
  settings.lineSpacing = std::isfinite(lineSpacing) ? lineSpacing : 1;
  settings.richText = richText;
  settings.horizontalOverflow = HorizontalOverflow::Overflow;
  // Lines align around x = 0 by `alignment`; the block is then moved so that
  // `anchor` names the point of it at the origin.
  const float lineFactor = alignment == TextAlignment::Left ? 0.0f : alignment == TextAlignment::Right ? 1.0f : 0.5f;
  // Rows run from bottom to top, matching a vertical factor of 0, 0.5 or 1; columns follow the
  // line alignment. Doubling and adding 0.5 rounds to an index: 0.5 becomes 1.5, which truncates
  // to 1, the middle.
  const TextAnchor rows[3][3] = {{TextAnchor::LowerLeft, TextAnchor::LowerCenter, TextAnchor::LowerRight},
                                 {TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight},
                                 {TextAnchor::UpperLeft, TextAnchor::UpperCenter, TextAnchor::UpperRight}};
  const float vf = verticalFactor(anchor);
  settings.alignment = rows[static_cast<int>(vf * 2 + 0.5f)][static_cast<int>(lineFactor * 2 + 0.5f)];
  TextLayout layout = layoutText(atlas, text, settings, TextRect{});
  // Only x needs moving, since the vertical part of the anchor already went into the layout's
  // alignment. With centred lines from -50 to 50 and a horizontal factor of 0, the shift is 50, so
  // the block runs from 0 to 100.
  const float shiftX = -layout.size.x * horizontalFactor(anchor) - layout.min.x;
  const float unit = (std::isfinite(characterSize) ? characterSize : 1) / kPixelsPerUnit;

  // One Mesh object is kept and refilled on later builds, so holders of the shared pointer see the
  // new text without fetching it again.
  if (!mesh_) {
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "TextMesh";
  }
  Mesh& m = *mesh_;
  m.positions.clear();
  m.normals.clear();
  m.uvs.clear();
  m.indices.clear();
  colors_.clear();
  m.positions.reserve(layout.quads.size() * 4);
  for (const GlyphQuad& q : layout.quads) {
    // Read before the corners are pushed, so it is the index of this quad's first vertex. The
    // second quad has base 4 and gets the indices 4, 6, 5, 4, 7, 6.
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    // Corners and uvs list the same four points in the same order; changing one without the other
    // would twist the glyph image.
    const Vec2 corners[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
    const Vec2 uvs[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
    for (int k = 0; k < 4; ++k) {
      m.positions.push_back({(corners[k].x + shiftX) * unit, corners[k].y * unit, 0});
      m.normals.push_back({0, 0, -1});
      m.uvs.push_back(uvs[k]);
      colors_.push_back(q.color);
    }
    // Facing -z, towards a camera looking along +z.
    for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) m.indices.push_back(base + i);
  }
  setMeshColors(m, colors_);
  m.touch();
  bounds_.min = {(layout.min.x + shiftX) * unit, layout.min.y * unit, 0};
  bounds_.max = {(layout.max.x + shiftX) * unit, layout.max.y * unit, 0};

  Node& n = node();
  auto* filter = n.getComponent<MeshFilter>();
  if (!filter) filter = n.addComponent<MeshFilter>();
  filter->mesh = mesh_;
  auto* renderer = n.getComponent<MeshRenderer>();
  if (!renderer) renderer = n.addComponent<MeshRenderer>();
  // True on the first build and after someone gave the renderer another material. Working on a
  // copy keeps the settings below from leaking into other users of that material. As this runs
  // only inside a build, a swapped material is picked up at the next rebuild.
  if (!material_ || renderer->sharedMaterial() != material_) {
    // Keep a material a template gave (its shader settings), but always draw the atlas.
    material_ = renderer->sharedMaterial() ? renderer->sharedMaterial()->copy() : std::make_shared<Material>();
    if (material_->name.empty()) material_->name = "TextMesh";
    material_->unlit = true;
    material_->transparent = true;
    material_->castShadows = false;
    renderer->castShadows = false;
    renderer->receiveShadows = false;
  }
  material_->texture = layout.texture;
  // White when the vertices carry the colours, so the text colour is set in one place only.
  material_->color = kMeshHasColors<Mesh> ? Rgba::white() : color;
  renderer->setSharedMaterial(material_);

  // Without this record refresh() would find a difference on every late tick and build again.
  built_ = current();
  everBuilt_ = true;
}

}  // namespace engine
