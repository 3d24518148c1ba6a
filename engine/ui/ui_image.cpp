/*
 * Builds the quads or triangles that show a picture in a rectangle. buildMesh clears the mesh,
 * takes the sprite's texture coordinates and hands over to buildSliced or buildFilled, or adds one
 * plain quad. A partial fill cuts positions and texture coordinates in the same proportion, so the
 * picture is uncovered rather than squeezed.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

namespace {

// The rectangle shrunk to the sprite's aspect, centred.
UiRect fitAspect(const UiRect& rect, Vec2 spriteSize) {
  // Without a usable size there is no aspect; this also covers an image with no sprite, whose size
  // is passed as 0, 0.
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
  float spriteAspect = spriteSize.x / spriteSize.y;
  float rectAspect = rect.width / rect.height;
  UiRect r = rect;
  // A 200 by 100 sprite in a 100 by 100 rectangle has aspect 2 against 1, so the height becomes 50
  // and y moves up by 25.
  if (spriteAspect > rectAspect) {
    r.height = rect.width / spriteAspect;
    r.y = rect.y + (rect.height - r.height) * 0.5f;
  } else {
    r.width = rect.height * spriteAspect;
    r.x = rect.x + (rect.width - r.width) * 0.5f;
  }
  return r;
}

float lerpf(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

const Texture* UiImage::texture() const { return sprite ? sprite->texture.get() : nullptr; }

Vec2 UiImage::preferredSize() const {
  // A negative size means there is none to offer; setNativeSize tests for it.
  if (!sprite || sprite->size.x <= 0) return {-1, -1};
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  return sprite->size / ppu;
}

void UiImage::setNativeSize() {
  RectTransform* rt = rectTransform();
  Vec2 size = preferredSize();
  if (!rt || size.x < 0) return;
  // The anchors are brought together so that sizeDelta alone gives the size.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = size;
}

void UiImage::buildMesh(const UiRect& rect, UiMesh& out) const {
  out.clear();
  Rgba c = drawColor();
  Vec2 uvMin = sprite ? sprite->uvMin : Vec2{0, 0};
  Vec2 uvMax = sprite ? sprite->uvMax : Vec2{1, 1};
  Vec2 spriteSize = sprite ? sprite->size : Vec2{0, 0};
  switch (type) {
    case Type::Sliced:
      if (sprite && (sliceMin.x > 0 || sliceMin.y > 0 || sliceMax.x > 0 || sliceMax.y > 0)) {
        buildSliced(rect, uvMin, uvMax, c, out);
        return;
      }
      // Without a sprite or a border, slicing ends up at the plain quad below.
      break;
    case Type::Filled:
      buildFilled(preserveAspect ? fitAspect(rect, spriteSize) : rect, uvMin, uvMax, c, out);
      return;
    case Type::Simple:
      break;
  }
  UiRect r = preserveAspect ? fitAspect(rect, spriteSize) : rect;
  out.addQuad(r.min(), r.max(), uvMin, uvMax, c);
}

void UiImage::buildSliced(const UiRect& rect, Vec2 uvMin, Vec2 uvMax, Rgba c, UiMesh& out) const {
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  Vec2 size = sprite->size;
  // Borders in canvas units, scaled down together when the rectangle is smaller than both.
  float left = sliceMin.x / ppu, bottom = sliceMin.y / ppu, right = sliceMax.x / ppu, top = sliceMax.y / ppu;
  // Borders of 30 and 10 in a width of 20 are halved to 15 and 5, leaving no middle column.
  if (left + right > rect.width && left + right > 0) {
    float k = rect.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > rect.height && bottom + top > 0) {
    float k = rect.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
  float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
  // Texture cuts use the unscaled borders: 16 pixels of a 64 pixel sprite lie a quarter of the way
  // from uvMin to uvMax.
  float us[4] = {uvMin.x, lerpf(uvMin.x, uvMax.x, size.x > 0 ? sliceMin.x / size.x : 0),
                 lerpf(uvMin.x, uvMax.x, size.x > 0 ? 1 - sliceMax.x / size.x : 1), uvMax.x};
  float vs[4] = {uvMin.y, lerpf(uvMin.y, uvMax.y, size.y > 0 ? sliceMin.y / size.y : 0),
                 lerpf(uvMin.y, uvMax.y, size.y > 0 ? 1 - sliceMax.y / size.y : 1), uvMax.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Zero borders and a vanished middle give empty cells, which add no quad.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      out.addQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
    }
}

void UiImage::buildFilled(const UiRect& rect, Vec2 uvMin, Vec2 uvMax, Rgba c, UiMesh& out) const {
  float amount = std::isfinite(fillAmount) ? clamp01(fillAmount) : 0;
  if (amount <= 0) return;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Vec2 min = rect.min(), max = rect.max(), uv0 = uvMin, uv1 = uvMax;
    bool horizontal = fillMethod == FillMethod::Horizontal;
    bool fromFar = fillOrigin == 1;  // right, or top
    float& lo = horizontal ? min.x : min.y;
    float& hi = horizontal ? max.x : max.y;
    float& ulo = horizontal ? uv0.x : uv0.y;
    float& uhi = horizontal ? uv1.x : uv1.y;
    if (fromFar) {
      // From the far side, 0..200 at amount 0.25 becomes 150..200.
      lo = hi - (hi - lo) * amount;
      ulo = uhi - (uhi - ulo) * amount;
    } else {
      hi = lo + (hi - lo) * amount;
      uhi = ulo + (uhi - ulo) * amount;
    }
    out.addQuad(min, max, uv0, uv1, c);
    return;
  }

  // Radial 360: a fan from the centre. Angles are measured in the unit square
  // the rectangle maps to, so the corners sit at 45, 135, 225 and 315 degrees.
  static const float kOriginAngle[4] = {270, 0, 90, 180};  // bottom, right, top, left
  float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
  float sweep = 360 * amount;
  float dir = fillClockwise ? -1.0f : 1.0f;
  auto vertexAt = [&](float degrees) {
    float a = degrees * kDegToRad;
    float cx = std::cos(a), sy = std::sin(a);
    // Stretches the unit-circle direction until it meets the edge of the square: at 45 degrees
    // both parts are about 0.707, k is about 1.414, and u and v are 1.
    float k = 1 / std::max(std::fabs(cx), std::fabs(sy));
    float u = 0.5f + 0.5f * cx * k, v = 0.5f + 0.5f * sy * k;  // 0..1 across the rectangle
    return UiVertex{{rect.x + rect.width * u, rect.y + rect.height * v},
                    {lerpf(uvMin.x, uvMax.x, u), lerpf(uvMin.y, uvMax.y, v)},
                    c};
  };
  std::vector<float> angles{0};
  // Corners passed on the way, measured from the start in the direction of travel.
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    float offset = wrapDegrees((corner - start) * dir);
    // Without a vertex at each corner passed, a triangle would cut across it. Starting at 270
    // clockwise with amount 0.5, corners 225 and 135 give offsets 45 and 135, inside the sweep of
    // 180.
    if (offset > 0 && offset < sweep) angles.push_back(offset);
  }
  std::sort(angles.begin(), angles.end());
  // Each kept offset is below the sweep, so the end can be appended after sorting.
  angles.push_back(sweep);
  Vec2 ctr = rect.center();
  UiVertex centre{ctr, {lerpf(uvMin.x, uvMax.x, 0.5f), lerpf(uvMin.y, uvMax.y, 0.5f)}, c};
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    UiVertex a = vertexAt(start + dir * angles[i]);
    UiVertex b = vertexAt(start + dir * angles[i + 1]);
    // Counter-clockwise winding either way.
    if (fillClockwise)
      out.addTriangle(centre, b, a);
    else
      out.addTriangle(centre, a, b);
  }
}

}  // namespace engine
