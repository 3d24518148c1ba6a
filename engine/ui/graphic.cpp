/*
 * Appends shapes to a mesh and works out a graphic's final colour. Both add functions number their
 * indices from the current vertex count, so several shapes can share one mesh.
 */
#include "engine/ui/graphic.h"

#include "engine/core/node.h"

namespace engine {

void UiMesh::addQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Rgba c) {
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back({{min.x, min.y}, {uvMin.x, uvMin.y}, c});
  vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, c});
  vertices.push_back({{max.x, max.y}, {uvMax.x, uvMax.y}, c});
  vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, c});
  // Two triangles share the bottom-left to top-right diagonal; a second quad gets 4, 5, 6 and 4,
  // 6, 7.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

void UiMesh::addTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  for (uint32_t i : {0u, 1u, 2u}) indices.push_back(base + i);
}

Rgba Graphic::drawColor() const {
  // A tint above 1 can brighten: 0.5 times 1.5 gives 0.75.
  return {clamp01(color.r * tint.r), clamp01(color.g * tint.g), clamp01(color.b * tint.b), clamp01(color.a * tint.a)};
}

void Graphic::onCreate() {
  if (!node().getComponent<RectTransform>()) node().addComponent<RectTransform>();
}

}  // namespace engine
