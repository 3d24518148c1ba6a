// 3D text: builds a quad mesh of its text in the object's local space (the xy
// plane, facing -z like Mesh::quad) into the object's MeshFilter, drawn by its
// MeshRenderer with an unlit transparent material over the glyph atlas. The
// mesh is rebuilt when a field changes (checked each late tick, and at once by
// the setters) or when the atlas is replaced.
//
// Size: one em is fontSize x characterSize / 10 local units, so fontSize 40 at
// characterSize 0.25 gives 1-unit letters, crisp at any scale.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/text/text_layout.h"

namespace engine {

class FontAtlas;

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Component {
 public:
  std::string text;
  float fontSize = 40;
  float characterSize = 1;
  Rgba color = Rgba::white();
  TextAnchor anchor = TextAnchor::MiddleCenter;  // which point of the block sits at the origin
  TextAlignment alignment = TextAlignment::Center;  // of the lines within the block
  float lineSpacing = 1;
  bool richText = true;

  void setText(std::string value);
  void setColor(Rgba value);
  // Builds now if anything changed since the last build.
  void refresh();
  // The block's box in local units (after the last build).
  const Bounds& bounds() const { return bounds_; }
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  // Per-vertex colours of the last build: `color`, or a rich-text span's colour.
  // The mesh carries them when it has vertex colours; otherwise the material
  // colour is `color` for the whole text.
  const std::vector<Rgba>& vertexColors() const { return colors_; }
  // Uses this atlas instead of the shared one (tests).
  void setAtlas(FontAtlas* atlas);

  template <class Table>
  static void describeFields(Table& t) {
    t.field("text", &TextMesh::text);
    t.field("fontSize", &TextMesh::fontSize);
    t.field("characterSize", &TextMesh::characterSize);
    t.field("color", &TextMesh::color);
    t.field("anchor", &TextMesh::anchor);
    t.field("alignment", &TextMesh::alignment);
    t.field("lineSpacing", &TextMesh::lineSpacing);
    t.field("richText", &TextMesh::richText);
  }

 protected:
  void onEnable() override;
  void onLateUpdate() override;

 private:
  struct Built {
    std::string text;
    float fontSize = -1, characterSize = 0, lineSpacing = 0;
    Rgba color;
    TextAnchor anchor{};
    TextAlignment alignment{};
    bool richText = false;
    uint64_t generation = 0;
    bool operator==(const Built&) const = default;
  };
  Built current() const;
  void build();

  FontAtlas* atlas_ = nullptr;  // nullptr: FontAtlas::shared()
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> material_;
  std::vector<Rgba> colors_;
  Bounds bounds_;
  Built built_;
  bool everBuilt_ = false;
};

}  // namespace engine
