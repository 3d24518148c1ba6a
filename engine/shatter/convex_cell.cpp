/*
 * Keeps a convex solid as shared vertices and polygon faces, cuts it by planes and turns it into a
 * mesh. buildFromMesh or buildBox comes first and also sets the tolerance and cap uv scale from
 * the solid's size; clip can then be called repeatedly, each time on its own result. Loops are
 * wound to match their outward normals, which the cap, the volume and the mesh all depend on. A
 * cell without faces is empty, and clip leaves it so.
 */
#include "engine/shatter/convex_cell.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace engine {
namespace {

// An affine uv map that reproduces the uvs at the three corners of a triangle.
ConvexCell::UvMap uvMapOfTriangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) {
  // Finds the gradient within the triangle's plane whose dot products with e1 and e2 equal the uv
  // changes along them, by Cramer's rule. With e1 = (2, 0, 0), e2 = (0, 1, 0) and changes 1 and 0,
  // det is 4, alpha 0.25 and beta 0, giving (0.5, 0, 0): over e1 that is 1 again.
  Vec3 e1 = b - a, e2 = c - a;
  float d11 = dot(e1, e1), d12 = dot(e1, e2), d22 = dot(e2, e2);
  float det = d11 * d22 - d12 * d12;
  ConvexCell::UvMap map{a, ua, {}, {}};
  // A triangle with almost no area has no unique solution; its gradients stay zero.
  if (std::fabs(det) < 1e-20f) return map;
  auto solve = [&](float du1, float du2) {
    float alpha = (du1 * d22 - du2 * d12) / det;
    float beta = (du2 * d11 - du1 * d12) / det;
    return e1 * alpha + e2 * beta;
  };
  map.u = solve(ub.x - ua.x, uc.x - ua.x);
  map.v = solve(ub.y - ua.y, uc.y - ua.y);
  return map;
}

// Planar uvs on a plane through `origin`, so both sides of one cut match.
ConvexCell::UvMap planarUvMap(Vec3 normal, float scale) {
  // The helper must not be parallel to the normal, or the cross product vanishes: a normal of (0,
  // 1, 0) takes right instead of up.
  Vec3 helper = std::fabs(normal.y) < 0.9f ? Vec3::up() : Vec3::right();
  Vec3 t = cross(helper, normal).normalized();
  Vec3 b = cross(normal, t);
  return {Vec3::zero(), Vec2{0, 0}, t * scale, b * scale};
}

}  // namespace

// Accepts only a closed, convex mesh with outward winding, making one face per triangle. Every
// refusal leaves faces_ empty, so a rejected mesh reads as an empty cell.
bool ConvexCell::buildFromMesh(const Mesh& mesh) {
  vertices_.clear();
  faces_.clear();
  if (mesh.positions.empty() || mesh.indices.size() < 3) return false;

  Bounds bounds = mesh.bounds();
  Vec3 size = bounds.size();
  float extent = std::max({size.x, size.y, size.z});
  // Written as a negation so that a NaN extent is refused too.
  if (!(extent > 0) || !std::isfinite(extent)) return false;
  // Relative to the size, so small and large solids are cut alike: an extent of 2 gives 2e-5.
  epsilon_ = extent * 1e-5f;
  capUvScale_ = 1.0f / extent;

  // Weld by exact position: the input's faces each have their own vertices.
  std::map<std::tuple<float, float, float>, uint32_t> welded;
  std::vector<uint32_t> remap(mesh.positions.size());
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3& p = mesh.positions[i];
    auto [it, inserted] = welded.try_emplace({p.x, p.y, p.z}, static_cast<uint32_t>(vertices_.size()));
    if (inserted) vertices_.push_back(p);
    remap[i] = it->second;
  }

  bool hasUvs = mesh.uvs.size() == mesh.positions.size();
  float minArea = extent * extent * 1e-10f;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
    if (i0 >= mesh.positions.size() || i1 >= mesh.positions.size() || i2 >= mesh.positions.size()) {
      faces_.clear();
      return false;
    }
    Vec3 a = mesh.positions[i0], b = mesh.positions[i1], c = mesh.positions[i2];
    Vec3 n = cross(b - a, c - a);
    // The cross product's length is twice the area. Slivers are skipped because their normals are
    // unreliable; the edges they leave unmatched can make the closed test below refuse the mesh.
    if (n.length() < minArea) continue;
    Face face;
    face.loop = {remap[i0], remap[i1], remap[i2]};
    face.normal = n.normalized();
    face.uv = hasUvs ? uvMapOfTriangle(a, b, c, mesh.uvs[i0], mesh.uvs[i1], mesh.uvs[i2])
                     : planarUvMap(face.normal, capUvScale_);
    faces_.push_back(std::move(face));
  }
  // A tetrahedron, the smallest closed solid, has four faces.
  if (faces_.size() < 4) {
    faces_.clear();
    return false;
  }

  // Closed: every directed edge is matched by its reverse exactly once.
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  for (const Face& f : faces_)
    for (size_t k = 0; k < f.loop.size(); ++k) ++edges[{f.loop[k], f.loop[(k + 1) % f.loop.size()]}];
  // Two faces that share an edge walk it in opposite directions when wound alike. A cube of 12
  // triangles thus has 36 different directed edges; a hole, a flipped triangle or a third face on
  // an edge breaks the pairing.
  for (const auto& [edge, count] : edges) {
    auto reverse = edges.find({edge.second, edge.first});
    if (count != 1 || reverse == edges.end() || reverse->second != 1) {
      faces_.clear();
      return false;
    }
  }
  // Convex: no vertex in front of any face.
  float tolerance = extent * 1e-4f;
  // Ten times looser than epsilon_, to allow for rounding in the input. An inside-out mesh fails
  // here, as its vertices lie in front of its faces.
  for (const Face& f : faces_) {
    Vec3 origin = vertices_[f.loop[0]];
    for (const Vec3& v : vertices_)
      if (dot(f.normal, v - origin) > tolerance) {
        faces_.clear();
        return false;
      }
  }
  compact();
  return true;
}

void ConvexCell::buildBox(Bounds bounds) {
  vertices_.clear();
  faces_.clear();
  Vec3 size = bounds.size();
  float extent = std::max({size.x, size.y, size.z});
  // The floor keeps the tolerance above zero for a box that is a single point.
  epsilon_ = std::max(extent, 1e-6f) * 1e-5f;
  capUvScale_ = extent > 0 ? 1.0f / extent : 1.0f;
  // Corner i has x, y, z at max where bits 0, 1, 2 are set.
  for (int i = 0; i < 8; ++i)
    vertices_.push_back({i & 1 ? bounds.max.x : bounds.min.x, i & 2 ? bounds.max.y : bounds.min.y,
                         i & 4 ? bounds.max.z : bounds.min.z});
  Vec3 half = size * 0.5f;
  // Each face: normal and in-plane axes with cross(u, v) = normal, as Mesh::box.
  struct Side {
    Vec3 n, u, v;
  } sides[] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  // Picks the corner by the signs of a point on the cube from -1 to 1. The first side's first
  // corner is (1, -1, 1), which sets bits 0 and 2 and gives index 5.
  auto cornerIndex = [](Vec3 p) {
    return static_cast<uint32_t>((p.x > 0 ? 1 : 0) | (p.y > 0 ? 2 : 0) | (p.z > 0 ? 4 : 0));
  };
  auto halfAlong = [&](Vec3 axis) { return std::fabs(dot(axis, half)); };
  for (const Side& s : sides) {
    Face face;
    face.normal = s.n;
    // Counterclockwise in the u, v axes, and so counterclockwise seen from outside.
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Vec2& c : corners) face.loop.push_back(cornerIndex(s.n + s.u * c.x + s.v * c.y));
    float hu = halfAlong(s.u), hv = halfAlong(s.v);
    face.uv.origin = vertices_[face.loop[0]];
    face.uv.originUv = {0, 0};
    // Makes the uv run from 0 to 1 across the face: for a width of 4, hu is 2 and the gradient
    // 1/4. An axis without width gets zero rather than a division by zero.
    face.uv.u = hu > 0 ? s.u / (2 * hu) : Vec3{};
    face.uv.v = hv > 0 ? s.v / (2 * hv) : Vec3{};
    faces_.push_back(std::move(face));
  }
}

// Keeps the part where dot(normal, p) <= offset. Vertices are sorted by side, each face is trimmed
// to the kept side, and the edges left on the plane are joined into a cap that closes the solid. A
// normal of nearly zero length changes nothing.
void ConvexCell::clip(Vec3 normal, float offset) {
  float len = normal.length();
  if (faces_.empty() || !(len > 1e-12f)) return;
  normal = normal / len;
  // Scaled with the normal, so the plane stays put: (0, 2, 0) with 4 becomes (0, 1, 0) with 2.
  offset /= len;

  const size_t vertexCount = vertices_.size();
  distance_.resize(vertexCount);
  side_.resize(vertexCount);
  bool anyOut = false, anyIn = false;
  for (size_t i = 0; i < vertexCount; ++i) {
    float d = dot(normal, vertices_[i]) - offset;
    distance_[i] = d;
    // Vertices within epsilon_ count as on the plane and are reused, which avoids tiny edges
    // beside them.
    side_[i] = d > epsilon_ ? 1 : (d < -epsilon_ ? -1 : 0);
    anyOut = anyOut || side_[i] > 0;
    anyIn = anyIn || side_[i] < 0;
  }
  if (!anyOut) return;
  // Nothing lies strictly behind the plane, so no volume is left.
  if (!anyIn) {
    vertices_.clear();
    faces_.clear();
    return;
  }

  // One new vertex per crossed edge, shared by the two faces of the edge.
  struct Cut {
    uint32_t a, b, made;
  };
  std::vector<Cut> cuts;
  auto cutPoint = [&](uint32_t i, uint32_t j) {
    // The two faces walk their common edge in opposite directions; ordering the ends lets the
    // second find the first's vertex, which keeps the cell closed.
    uint32_t a = std::min(i, j), b = std::max(i, j);
    for (const Cut& c : cuts)
      if (c.a == a && c.b == b) return c.made;
    // The ends lie on opposite sides, so the divisor cannot be zero. Distances 1 and -3 give t =
    // 0.25.
    float t = distance_[a] / (distance_[a] - distance_[b]);
    auto made = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back(vertices_[a] + (vertices_[b] - vertices_[a]) * t);
    cuts.push_back({a, b, made});
    return made;
  };
  // Vertices made by cutPoint have no side_ entry, so the index test has to come first.
  auto onPlane = [&](uint32_t i) { return i >= vertexCount || side_[i] == 0; };

  std::vector<std::pair<uint32_t, uint32_t>> capEdges;
  std::vector<Face> kept;
  kept.reserve(faces_.size() + 1);
  std::vector<uint32_t> out;
  for (Face& face : faces_) {
    bool hasInside = false;
    for (uint32_t i : face.loop) hasInside = hasInside || side_[i] < 0;
    if (!hasInside) continue;  // outside, or lying in the plane: the cap replaces it
    out.clear();
    const size_t m = face.loop.size();
    for (size_t k = 0; k < m; ++k) {
      uint32_t cur = face.loop[k], next = face.loop[(k + 1) % m];
      if (side_[cur] <= 0) out.push_back(cur);
      // Adding the cut after cur keeps the winding: a triangle A, B, C with only B outside becomes
      // A, cut AB, cut BC, C.
      if ((side_[cur] < 0 && side_[next] > 0) || (side_[cur] > 0 && side_[next] < 0)) out.push_back(cutPoint(cur, next));
    }
    if (out.size() < 3) continue;
    for (size_t k = 0; k < out.size(); ++k) {
      uint32_t p = out[k], q = out[(k + 1) % out.size()];
      // The cap walks this edge the other way round.
      if (onPlane(p) && onPlane(q)) capEdges.emplace_back(q, p);
    }
    face.loop = out;
    kept.push_back(std::move(face));
  }

  Face cap;
  cap.normal = normal;
  cap.uv = planarUvMap(normal, capUvScale_);
  // Chains the edges end to start until the walk returns to its beginning. An open chain or edges
  // left over mean they do not form a single loop.
  if (!capEdges.empty()) {
    std::vector<bool> used(capEdges.size(), false);
    uint32_t start = capEdges[0].first, cur = capEdges[0].second;
    used[0] = true;
    cap.loop.push_back(start);
    size_t usedCount = 1;
    bool closed = true;
    while (cur != start) {
      size_t found = capEdges.size();
      for (size_t e = 0; e < capEdges.size(); ++e)
        if (!used[e] && capEdges[e].first == cur) {
          found = e;
          break;
        }
      if (found == capEdges.size()) {
        closed = false;
        break;
      }
      used[found] = true;
      ++usedCount;
      cap.loop.push_back(cur);
      cur = capEdges[found].second;
    }
    if (!closed || usedCount != capEdges.size()) {
      // Degenerate cut: order the plane's points by angle around their centre.
      cap.loop.clear();
      for (const auto& e : capEdges)
        if (std::find(cap.loop.begin(), cap.loop.end(), e.first) == cap.loop.end()) cap.loop.push_back(e.first);
      Vec3 centre;
      for (uint32_t i : cap.loop) centre += vertices_[i];
      centre = centre / static_cast<float>(std::max<size_t>(cap.loop.size(), 1));
      // t, b and the normal form a right-handed set, so rising angles wind the cap to face along
      // the normal.
      Vec3 t = cap.uv.u.normalized(), b = cross(normal, t);
      std::sort(cap.loop.begin(), cap.loop.end(), [&](uint32_t x, uint32_t y) {
        Vec3 dx = vertices_[x] - centre, dy = vertices_[y] - centre;
        return std::atan2(dot(dx, b), dot(dx, t)) < std::atan2(dot(dy, b), dot(dy, t));
      });
    }
  }
  if (cap.loop.size() >= 3) kept.push_back(std::move(cap));
  faces_ = std::move(kept);
  if (faces_.size() < 4) {
    vertices_.clear();
    faces_.clear();
    return;
  }
  compact();
}

// Renumbers vertices in order of first use and drops those no face refers to. maxDistanceFrom
// reads vertices_ directly, so a vertex that was cut away would otherwise still count.
void ConvexCell::compact() {
  std::vector<uint32_t> remap(vertices_.size(), UINT32_MAX);
  std::vector<Vec3> used;
  used.reserve(vertices_.size());
  for (Face& f : faces_)
    for (uint32_t& i : f.loop) {
      if (remap[i] == UINT32_MAX) {
        remap[i] = static_cast<uint32_t>(used.size());
        used.push_back(vertices_[i]);
      }
      i = remap[i];
    }
  vertices_ = std::move(used);
}

// Inside means behind every face's plane; points up to epsilon_ in front still count.
bool ConvexCell::contains(Vec3 p) const {
  if (faces_.empty()) return false;
  for (const Face& f : faces_)
    if (dot(f.normal, p - vertices_[f.loop[0]]) > epsilon_) return false;
  return true;
}

// The farthest point of a convex solid is one of its vertices, so testing these is enough.
float ConvexCell::maxDistanceFrom(Vec3 p) const {
  float best = 0;
  for (const Vec3& v : vertices_) best = std::max(best, (v - p).lengthSquared());
  return std::sqrt(best);
}

// Splits each face into a fan of triangles and adds up the tetrahedra they form with r; each
// triple product is six times a volume. In a unit cube the three faces touching r add 0 and the
// other three 2 each, so 6 / 6 = 1.
float ConvexCell::volume() const {
  if (faces_.empty()) return 0;
  // Measuring from a vertex keeps the products small for a cell far from the origin, where
  // rounding would cost precision.
  Vec3 r = vertices_[0];
  double total = 0;
  for (const Face& f : faces_) {
    Vec3 a = vertices_[f.loop[0]] - r;
    for (size_t k = 1; k + 1 < f.loop.size(); ++k)
      total += dot(a, cross(vertices_[f.loop[k]] - r, vertices_[f.loop[k + 1]] - r));
  }
  return static_cast<float>(total / 6.0);
}

// Averages the centroids of the same tetrahedra as volume(), weighted by their volumes.
Vec3 ConvexCell::centroid() const {
  if (vertices_.empty()) return {};
  Vec3 r = vertices_[0];
  double total = 0, cx = 0, cy = 0, cz = 0;
  for (const Face& f : faces_) {
    Vec3 a = vertices_[f.loop[0]] - r;
    for (size_t k = 1; k + 1 < f.loop.size(); ++k) {
      Vec3 b = vertices_[f.loop[k]] - r, c = vertices_[f.loop[k + 1]] - r;
      double v = dot(a, cross(b, c));
      total += v;
      Vec3 s = a + b + c;
      cx += v * s.x;
      cy += v * s.y;
      cz += v * s.z;
    }
  }
  // A flat cell has no volume to divide by, so the mean of its vertices stands in.
  if (std::fabs(total) < 1e-30) {
    Vec3 mean;
    for (const Vec3& v : vertices_) mean += v;
    return mean / static_cast<float>(vertices_.size());
  }
  // Each tetrahedron (r, a, b, c) has its centroid at r + (a + b + c) / 4.
  return r + Vec3{static_cast<float>(cx / total), static_cast<float>(cy / total), static_cast<float>(cz / total)} * 0.25f;
}

std::shared_ptr<Mesh> ConvexCell::toMesh(Vec3 origin) const {
  auto mesh = std::make_shared<Mesh>();
  size_t corners = 0, triangles = 0;
  for (const Face& f : faces_) {
    corners += f.loop.size();
    // A loop of n corners makes n - 2 triangles; the subtraction is unsigned, so it relies on
    // loops having at least three.
    triangles += f.loop.size() - 2;
  }
  mesh->positions.reserve(corners);
  mesh->normals.reserve(corners);
  mesh->uvs.reserve(corners);
  mesh->indices.reserve(triangles * 3);
  // Flat shading: every face has its own corners.
  for (const Face& f : faces_) {
    auto base = static_cast<uint32_t>(mesh->positions.size());
    for (uint32_t i : f.loop) {
      const Vec3& p = vertices_[i];
      mesh->positions.push_back(p - origin);
      mesh->normals.push_back(f.normal);
      // Evaluated at the unshifted point, because the uv map is in the cell's own space; moving
      // the origin does not slide the texture.
      mesh->uvs.push_back(f.uv.at(p));
    }
    // A fan from the first corner is enough for a convex face: five corners give 0 1 2, 0 2 3 and
    // 0 3 4.
    for (uint32_t k = 1; k + 1 < f.loop.size(); ++k) {
      mesh->indices.push_back(base);
      mesh->indices.push_back(base + k);
      mesh->indices.push_back(base + k + 1);
    }
  }
  return mesh;
}

}  // namespace engine
