// A picture in a UI rectangle: a sprite (or plain colour without one), drawn
// whole, nine-sliced, or filled. Fills: horizontal and vertical from an origin
// side, and radial 360 from an origin edge, clockwise or not, by fillAmount.
#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

class UiImage : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
  // Fill origins. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial 360: 0 bottom, 1 right, 2 top, 3 left.
  static constexpr int kOriginLeft = 0, kOriginRight = 1;
  static constexpr int kOriginBottom = 0, kOriginTop = 1;
  static constexpr int kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3;

  std::shared_ptr<const Sprite> sprite;
  Type type = Type::Simple;
  // Simple and filled: keep the sprite's aspect inside the rectangle.
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;
  // Nine-slice borders in sprite pixels: left and bottom, right and top.
  Vec2 sliceMin{0, 0};
  Vec2 sliceMax{0, 0};
  // Sprite pixels per canvas unit, for slice borders and native size.
  float pixelsPerUnit = 1;

  // Sizes the rectangle to the sprite's pixel size.
  void setNativeSize();

  void buildMesh(const UiRect& rect, UiMesh& out) const override;
  const Texture* texture() const override;
  Vec2 preferredSize() const override;

  template <class Table>
  static void describeFields(Table& t) {
    Graphic::describeFields(t);
    t.field("sprite", &UiImage::sprite);
    t.field("type", &UiImage::type);
    t.field("preserveAspect", &UiImage::preserveAspect);
    t.field("fillMethod", &UiImage::fillMethod);
    t.field("fillOrigin", &UiImage::fillOrigin);
    t.field("fillClockwise", &UiImage::fillClockwise);
    t.field("fillAmount", &UiImage::fillAmount);
    t.field("sliceMin", &UiImage::sliceMin);
    t.field("sliceMax", &UiImage::sliceMax);
    t.field("pixelsPerUnit", &UiImage::pixelsPerUnit);
  }

 private:
  void buildSliced(const UiRect& rect, Vec2 uvMin, Vec2 uvMax, Rgba c, UiMesh& out) const;
  void buildFilled(const UiRect& rect, Vec2 uvMin, Vec2 uvMax, Rgba c, UiMesh& out) const;
};

}  // namespace engine
