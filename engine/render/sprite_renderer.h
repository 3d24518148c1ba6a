// A world picture: draws a Sprite on a quad in the object's xy plane, facing
// -z (towards a camera looking along +z), one unit per pixelsPerUnit pixels of
// the picture. Unlit and blended, both sides visible.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<const Sprite> sprite;  // nullptr draws nothing
  Rgba color = Rgba::white();            // tints the picture; kept unclamped
  float pixelsPerUnit = 100;
  bool flipX = false;
  bool flipY = false;

  // Width and height of the drawn quad in local units.
  Vec2 localSize() const;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("sprite", &SpriteRenderer::sprite);
    t.field("color", &SpriteRenderer::color);
    t.field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
    t.field("flipX", &SpriteRenderer::flipX);
    t.field("flipY", &SpriteRenderer::flipY);
  }
};

}  // namespace engine
