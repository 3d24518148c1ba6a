// A triangle mesh on the CPU: what renderers draw, mesh volumes collide with
// and the shatter tool splits. The renderer keeps the GPU copy in step with
// `version`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gpu_slot.h"

namespace engine {

struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

struct Mesh {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;    // one per position (may be empty: the renderer computes flat ones)
  std::vector<Vec2> uvs;        // one per position (may be empty)
  std::vector<uint32_t> indices;  // triangles; cross(b - a, c - a) points outward

  size_t triangleCount() const { return indices.size() / 3; }
  // Kept until the next touch(): sight tests ask for it of every mesh each frame.
  const Bounds& bounds() const;
  // Signed volume of a closed mesh (positive when wound outward).
  float volume() const;
  // Whether the triangles, corners matched by position, make closed surfaces
  // wound one way: every edge is run once in each direction by the triangles
  // on its two sides. Such a mesh is always met from outside on a front face.
  bool isClosed() const;
  // Bump after changing the arrays, so the GPU copy follows.
  void touch() { ++version; }

  uint64_t version = 1;
  // The renderer's GPU copy; only the renderer touches it.
  mutable GpuMeshSlot gpu;

  // Primitives, centred on the origin, with normals and uvs. Their sizes
  // default to the usual editor primitives: a unit box and sphere, a capsule
  // and a cylinder 2 high and 1 wide, a 10 x 10 plane, a unit quad.
  // A box: 24 vertices with face normals and uvs per face.
  static std::shared_ptr<Mesh> box(Vec3 size = {1, 1, 1});
  static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // Along y: a cylinder of `height` including the two half-sphere caps.
  static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2, int segments = 24, int rings = 8);
  // Along y, capped.
  static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2, int segments = 24);
  // In the xz plane facing +y (a floor), `subdivisions` squares a side.
  static std::shared_ptr<Mesh> plane(Vec2 size = {10, 10}, int subdivisions = 1);
  // In the xy plane facing -z, towards a camera that looks along +z (pictures).
  static std::shared_ptr<Mesh> quad(Vec2 size = {1, 1});

 private:
  mutable Bounds bounds_;
  mutable uint64_t boundsVersion_ = 0;  // the version bounds_ was taken at; 0: never
};

}  // namespace engine

// Templates read meshes through this codec; it must be seen wherever a
// component lists a mesh field.
#include "engine/render/mesh_codec.h"
