// A closed convex polyhedron that can be cut by planes: the building block of
// mesh shattering. Vertices are shared between faces, so a cut creates one new
// vertex per crossed edge and the faces stay stitched together; the new cap
// face is chained from the cut edges, which keeps every piece closed.
// Each face carries an affine uv map taken from the triangle it came from, so
// points created by cuts get the uvs the original surface would have there.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine {

class ConvexCell {
 public:
  // uv = origin uv + (dot(p - origin, u), dot(p - origin, v)).
  struct UvMap {
    Vec3 origin;
    Vec2 originUv;
    Vec3 u, v;
    Vec2 at(Vec3 p) const {
      Vec3 d = p - origin;
      return {originUv.x + dot(d, u), originUv.y + dot(d, v)};
    }
  };
  struct Face {
    std::vector<uint32_t> loop;  // counter-clockwise seen from outside
    Vec3 normal;
    UvMap uv;
  };

  ConvexCell() = default;

  // The cell of a convex triangle mesh. Returns false (and leaves the cell
  // empty) when the mesh has no usable triangles or is not convex.
  bool buildFromMesh(const Mesh& mesh);
  // An axis-aligned box, the fallback for meshes that are not convex.
  void buildBox(Bounds bounds);

  bool empty() const { return faces_.empty(); }
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Face>& faces() const { return faces_; }

  // Keeps the part where dot(normal, p) <= offset.
  void clip(Vec3 normal, float offset);
  // True when the point is inside or on the surface.
  bool contains(Vec3 p) const;
  // Largest distance from `p` to a vertex.
  float maxDistanceFrom(Vec3 p) const;

  float volume() const;
  Vec3 centroid() const;
  // A flat-shaded mesh of the cell with positions relative to `origin`.
  std::shared_ptr<Mesh> toMesh(Vec3 origin) const;

  // Scale of the planar uvs given to cut faces (uv units per world unit).
  void setCapUvScale(float scale) { capUvScale_ = scale; }

 private:
  void compact();

  std::vector<Vec3> vertices_;
  std::vector<Face> faces_;
  float epsilon_ = 1e-6f;
  float capUvScale_ = 1;
  // Scratch buffers reused across cuts.
  std::vector<float> distance_;
  std::vector<int8_t> side_;
};

}  // namespace engine
