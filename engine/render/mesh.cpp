/*
 * Builds the primitive meshes and answers geometric questions about any mesh: its bounds, volume
 * and whether it is closed. The round primitives describe a profile, which is revolved into rings
 * of vertices, with flat discs added for a cylinder's ends. Those builders, the plane and the quad
 * need not care about winding, because a last pass turns every triangle to agree with its normals;
 * it must therefore run after all positions, normals and indices are in place. Bounds are cached
 * by version, and the closedness test relies on them, so changed arrays need touch() before either
 * is asked for.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

// A point of a profile revolved around the y axis.
struct ProfilePoint {
  float rho, y;    // distance from the axis, height
  float nRho, nY;  // the normal in the profile plane
  float v;
};

// Makes every triangle wind so that cross(b - a, c - a) agrees with its
// vertex normals, and drops triangles without area (at the poles).
void orientTriangles(Mesh& mesh) {
  // Triangles are copied to a new list because some are dropped; the vertices stay, so a few at
  // the poles may end up unused.
  std::vector<uint32_t> kept;
  kept.reserve(mesh.indices.size());
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    Vec3 n = cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    // The cross product is twice the area long, so this drops triangles of an area below about
    // 5e-8. A primitive of radius 0 loses all of them and comes out with no indices.
    if (n.lengthSquared() < 1e-14f) continue;
    Vec3 ref = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    // Swapping two corners reverses the winding. The quad's first triangle (0, 1, 2) faces +z
    // while its normals say -z, so it becomes (0, 2, 1).
    if (dot(n, ref) < 0) std::swap(b, c);
    kept.insert(kept.end(), {a, b, c});
  }
  mesh.indices = std::move(kept);
}

// Appends one ring of vertices per profile point and joins neighbouring rings with two triangles
// per segment. The winding is left to orientTriangles: a profile listed from top to bottom, as the
// cylinder's side is, comes out facing inward here.
void lathe(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
  auto base = static_cast<uint32_t>(mesh.positions.size());
  // One column more than there are segments: the last repeats the first in position but has u = 1
  // instead of 0, so the texture does not run backwards across the final segment.
  auto columns = static_cast<uint32_t>(segments + 1);
  for (const ProfilePoint& p : profile)
    for (int j = 0; j <= segments; ++j) {
      float phi = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
      float c = std::cos(phi), s = std::sin(phi);
      mesh.positions.push_back({p.rho * c, p.y, p.rho * s});
      mesh.normals.push_back(Vec3{p.nRho * c, p.nY, p.nRho * s}.normalized());
      mesh.uvs.push_back({static_cast<float>(j) / static_cast<float>(segments), p.v});
    }
  for (uint32_t i = 0; i + 1 < profile.size(); ++i)
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      // With 24 segments a ring takes 25 vertices, so b, just below a on the next ring, is a + 25.
      uint32_t a = base + i * columns + j, b = a + columns, c = b + 1, d = a + 1;
      mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
    }
}

// Appends a fan around a centre vertex, with its own rim vertices so that the flat normal does not
// blend with the side's. The uvs cut a circle out of the texture.
void disc(Mesh& mesh, float radius, float y, float ny, int segments) {
  auto center = static_cast<uint32_t>(mesh.positions.size());
  mesh.positions.push_back({0, y, 0});
  mesh.normals.push_back({0, ny, 0});
  mesh.uvs.push_back({0.5f, 0.5f});
  for (int j = 0; j <= segments; ++j) {
    float phi = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
    float c = std::cos(phi), s = std::sin(phi);
    mesh.positions.push_back({radius * c, y, radius * s});
    mesh.normals.push_back({0, ny, 0});
    mesh.uvs.push_back({0.5f + 0.5f * c, 0.5f + 0.5f * s});
  }
  for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j)
    mesh.indices.insert(mesh.indices.end(), {center, center + 1 + j, center + 2 + j});
}

}  // namespace

const Bounds& Mesh::bounds() const {
  // No version is 0 before a wrap, so the first call always computes. Changing positions without
  // touch() returns the old box.
  if (boundsVersion_ == version) return bounds_;
  Bounds b;
  if (!positions.empty()) {
    // Starts from a real point, since starting from the zero box would stretch the bounds to the
    // origin. An empty mesh keeps the zero box.
    b = {positions[0], positions[0]};
    for (const Vec3& p : positions) {
      b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
      b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
  }
  bounds_ = b;
  boundsVersion_ = version;
  return bounds_;
}

// Gives positions that nearly coincide one corner number, then counts how often each directed edge
// between corners is run. An open sheet such as the plane fails, because its border edges have no
// triangle running them back.
bool Mesh::isClosed() const {
  if (indices.empty() || indices.size() % 3 != 0) return false;
  for (uint32_t i : indices)
    if (i >= positions.size()) return false;
  // Must come before the cells are computed: converting a NaN or infinity to an integer is
  // undefined.
  for (const Vec3& p : positions)
    if (!p.isFinite()) return false;
  // Corners split for their normals or uvs are one corner here, and so are
  // corners a rounding apart (a round mesh's seam and poles): within this
  // share of the mesh's size, far below what a shadow map could see through.
  const Bounds& b = bounds();
  Vec3 size = b.size();
  float cell = std::max({size.x, size.y, size.z}) * 1e-5f;
  // All positions in one point give a cell of 0, which would be divided by below.
  if (!(cell > 0)) return false;
  auto cellOf = [&](Vec3 p) {
    return std::array<int64_t, 3>{static_cast<int64_t>(std::floor((p.x - b.min.x) / cell)),
                                  static_cast<int64_t>(std::floor((p.y - b.min.y) / cell)),
                                  static_cast<int64_t>(std::floor((p.z - b.min.z) / cell))};
  };
  auto key = [](int64_t x, int64_t y, int64_t z) {
    // Packs three cell numbers into 21 bits each. The longest side spans about 100000 cells, and
    // adding 1 keeps the neighbour at -1 from going negative, so values stay near 100002 at most,
    // well below 2097152.
    return static_cast<uint64_t>(x + 1) << 42 | static_cast<uint64_t>(y + 1) << 21 | static_cast<uint64_t>(z + 1);
  };
  std::unordered_multimap<uint64_t, uint32_t> firstInCell;  // a cell's corners, by their first position
  std::vector<uint32_t> corner(positions.size());
  uint32_t corners = 0;
  for (size_t i = 0; i < positions.size(); ++i) {
    std::array<int64_t, 3> c = cellOf(positions[i]);
    bool found = false;
    // Two positions less than a cell apart can lie on either side of a cell border, so the 26
    // neighbours are searched as well as the cell itself.
    for (int64_t dx = -1; dx <= 1 && !found; ++dx)
      for (int64_t dy = -1; dy <= 1 && !found; ++dy)
        for (int64_t dz = -1; dz <= 1 && !found; ++dz) {
          auto [from, to] = firstInCell.equal_range(key(c[0] + dx, c[1] + dy, c[2] + dz));
          for (auto it = from; it != to && !found; ++it) {
            Vec3 d = positions[it->second] - positions[i];
            if (std::fabs(d.x) <= cell && std::fabs(d.y) <= cell && std::fabs(d.z) <= cell) {
              corner[i] = corner[it->second];
              found = true;
            }
          }
        }
    if (!found) {
      corner[i] = corners++;
      firstInCell.emplace(key(c[0], c[1], c[2]), static_cast<uint32_t>(i));
    }
  }
  std::unordered_map<uint64_t, int> runs;  // directed edge (from << 32 | to): how many triangles run it
  auto edge = [](uint32_t from, uint32_t to) { return static_cast<uint64_t>(from) << 32 | to; };
  for (size_t i = 0; i < indices.size(); i += 3) {
    uint32_t t[3] = {corner[indices[i]], corner[indices[i + 1]], corner[indices[i + 2]]};
    if (t[0] == t[1] || t[1] == t[2] || t[2] == t[0]) continue;  // no area: it covers nothing
    for (int k = 0; k < 3; ++k) ++runs[edge(t[k], t[(k + 1) % 3])];
  }
  if (runs.empty()) return false;
  for (const auto& [e, count] : runs) {
    auto back = runs.find(edge(static_cast<uint32_t>(e), static_cast<uint32_t>(e >> 32)));
    // An edge 5 to 7 needs exactly one 7 to 5. A count of 2 means that two triangles wind against
    // each other or that more than two meet there, as where two boxes touch along an edge.
    if (count != 1 || back == runs.end() || back->second != 1) return false;
  }
  return true;
}

// Sums signed tetrahedra from the origin to each triangle, each triple product being six times a
// volume. Parts outside the mesh cancel, so the origin may lie anywhere. Indices are not checked
// here.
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
      // Stepping from the normal along both axes gives a corner at plus or minus 1 on each axis,
      // which half the size then scales: 0.5 for the unit box.
      Vec3 p = f.n + f.u * c.x + f.v * c.y;
      mesh->positions.push_back(scale(p, h));
      mesh->normals.push_back(f.n);
      mesh->uvs.push_back({(c.x + 1) * 0.5f, (c.y + 1) * 0.5f});
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
  }
  return mesh;
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "sphere";
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    float theta = kPi * static_cast<float>(i) / static_cast<float>(rings);
    float s = std::sin(theta), c = std::cos(theta);
    // At the poles a whole ring falls on one point, which leaves one triangle of each pair without
    // area; the default sphere keeps 720 of 768.
    profile.push_back({radius * s, radius * c, s, c, 1 - static_cast<float>(i) / static_cast<float>(rings)});
  }
  lathe(*mesh, profile, segments);
  orientTriangles(*mesh);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  // Less than two radii would leave no room for the caps. Radius 0.5 with height 0.5 is raised to
  // 1, which makes a sphere.
  height = std::max(height, 2 * radius);
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "capsule";
  float half = height * 0.5f - radius;  // centre of each cap
  std::vector<ProfilePoint> profile;
  // Each cap has its own equator ring, and the strip between the two is the straight side. When
  // the height is just two radii that strip has no area and is dropped.
  for (int cap = 0; cap < 2; ++cap)
    for (int i = 0; i <= rings; ++i) {
      float theta = kPi * 0.5f * (static_cast<float>(i) / static_cast<float>(rings) + static_cast<float>(cap));
      float s = std::sin(theta), c = std::cos(theta);
      float y = radius * c + (cap == 0 ? half : -half);
      profile.push_back({radius * s, y, s, c, height > 0 ? y / height + 0.5f : 0.5f});
    }
  lathe(*mesh, profile, segments);
  orientTriangles(*mesh);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "cylinder";
  float h = height * 0.5f;
  lathe(*mesh, {{radius, h, 1, 0, 1}, {radius, -h, 1, 0, 0}}, segments);
  disc(*mesh, radius, h, 1, segments);
  disc(*mesh, radius, -h, -1, segments);
  orientTriangles(*mesh);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::plane(Vec2 size, int subdivisions) {
  subdivisions = std::clamp(subdivisions, 1, 256);
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "plane";
  auto n = static_cast<uint32_t>(subdivisions);
  for (uint32_t i = 0; i <= n; ++i)
    for (uint32_t j = 0; j <= n; ++j) {
      float u = static_cast<float>(j) / static_cast<float>(n), v = static_cast<float>(i) / static_cast<float>(n);
      mesh->positions.push_back({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y});
      mesh->normals.push_back({0, 1, 0});
      mesh->uvs.push_back({u, v});
    }
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = 0; j < n; ++j) {
      // c lies diagonally across from a. With one subdivision the square is 0, 1, 3, 2.
      uint32_t a = i * (n + 1) + j, b = a + 1, c = a + n + 2, d = a + n + 1;
      mesh->indices.insert(mesh->indices.end(), {a, b, c, a, c, d});
    }
  orientTriangles(*mesh);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::quad(Vec2 size) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "quad";
  const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const Vec2& c : corners) {
    mesh->positions.push_back({(c.x - 0.5f) * size.x, (c.y - 0.5f) * size.y, 0});
    mesh->normals.push_back({0, 0, -1});
    mesh->uvs.push_back(c);
  }
  mesh->indices = {0, 1, 2, 0, 2, 3};
  orientTriangles(*mesh);
  return mesh;
}

}  // namespace engine
