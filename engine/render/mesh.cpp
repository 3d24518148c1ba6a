#include "engine/render/mesh.h"

#include <algorithm>

namespace engine {

Bounds Mesh::bounds() const {
  if (positions.empty()) return {};
  Bounds b{positions[0], positions[0]};
  for (const Vec3& p : positions) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
  }
  return b;
}

float Mesh::volume() const {
  double v = 0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec3& a = positions[indices[i]];
    const Vec3& b = positions[indices[i + 1]];
    const Vec3& c = positions[indices[i + 2]];
    v += dot(a, cross(b, c));
  }
  return static_cast<float>(v / 6.0);
}

std::shared_ptr<Mesh> Mesh::box(Vec3 size) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "box";
  Vec3 h = size * 0.5f;
  // Each face: normal, and two axes (u, v) with cross(u, v) = normal, so that
  // cross(b - a, c - a) of every triangle points out of the box.
  struct Face {
    Vec3 n, u, v;
  } faces[] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : faces) {
    auto base = static_cast<uint32_t>(mesh->positions.size());
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Vec2& c : corners) {
      Vec3 p = f.n + f.u * c.x + f.v * c.y;
      mesh->positions.push_back(scale(p, h));
      mesh->normals.push_back(f.n);
      mesh->uvs.push_back({(c.x + 1) * 0.5f, (c.y + 1) * 0.5f});
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
  }
  return mesh;
}

}  // namespace engine
