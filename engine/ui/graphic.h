// Base of everything a UI element draws (UiImage, Text). A graphic fills a mesh in
// its rectangle's local space; the UI system maps it to window pixels, applies
// clipping and group alpha, and hit-tests the graphic's rectangle when
// raycastTarget is set (a raycast target blocks what lies beneath it).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Texture;

// Triangles in the rectangle's local space.
struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  void clear() {
    vertices.clear();
    indices.clear();
  }
  // Corners in order bottom-left, bottom-right, top-right, top-left.
  void addQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Rgba color);
  void addTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
};

class Graphic : public Component {
 public:
  Rgba color = Rgba::white();
  bool raycastTarget = true;
  // Multiplied into the colour when drawn, so that a button's pressed tint and a
  // tween of `color` do not fight. Run-time only.
  Rgba tint = Rgba::white();

  RectTransform* rectTransform() const { return node().getComponent<RectTransform>(); }
  // The drawn colour: colour times tint, clamped to [0, 1].
  Rgba drawColor() const;

  // Fills `out` (cleared first) for a rectangle `rect` in local space.
  virtual void buildMesh(const UiRect& rect, UiMesh& out) const = 0;
  virtual const Texture* texture() const { return nullptr; }
  // The size the graphic would like (a sprite's size, a text's extent); negative
  // components mean no preference.
  virtual Vec2 preferredSize() const { return {-1, -1}; }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
  }

 protected:
  void onCreate() override;
};

}  // namespace engine
