// A triangle mesh on the CPU: what renderers draw, mesh volumes collide with
// and the shatter tool splits. The renderer keeps the GPU copy in step with
// `version`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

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
  Bounds bounds() const;
  // Signed volume of a closed mesh (positive when wound outward).
  float volume() const;
  // Bump after changing the arrays, so the GPU copy follows.
  void touch() { ++version; }

  uint64_t version = 1;
  // The renderer's GPU copy; only the renderer touches these.
  mutable uint32_t gpuVertexBuffer = 0, gpuIndexBuffer = 0, gpuVertexArray = 0;
  mutable uint64_t gpuVersion = 0;

  // A box centred on the origin, 24 vertices with face normals and uvs per face.
  static std::shared_ptr<Mesh> box(Vec3 size = {1, 1, 1});
};

}  // namespace engine
