// The GPU copy of a mesh or texture, kept next to the CPU data. Only the
// renderer reads or writes these. A copy of a mesh or texture starts without a
// GPU copy of its own; a destroyed one queues its GL names for the renderer to
// delete on the GL thread. Each renderer has a context generation, so names
// made by an earlier context (an earlier window, an earlier test) are never
// reused or deleted by a later one.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct GpuName {
  enum class Kind : uint8_t { Buffer, VertexArray, Texture };
  Kind kind;
  uint32_t name;
  uint32_t generation;
};

// Names waiting for deletion; the renderer of their generation drains it.
std::vector<GpuName>& gpuGarbage();

struct GpuMeshSlot {
  uint32_t vertexBuffer = 0, indexBuffer = 0, vertexArray = 0;
  uint32_t indexCount = 0;
  uint64_t version = 0;     // the mesh version uploaded
  uint32_t generation = 0;  // the context the names belong to; 0: none
  // What the renderer learned of `inspectedVersion` without the GPU: whether it
  // can be drawn, its triangles and local bounds (culling never walks vertices).
  uint64_t inspectedVersion = 0;
  bool drawable = false;
  uint32_t triangleCount = 0;
  bool closed = false;  // Mesh::isClosed(): its shadow needs no back faces
  float boundsMin[3] = {0, 0, 0}, boundsMax[3] = {0, 0, 0};

  GpuMeshSlot() = default;
  GpuMeshSlot(const GpuMeshSlot&) {}  // a copy is inspected and uploaded afresh
  GpuMeshSlot& operator=(const GpuMeshSlot&) {
    release();
    return *this;
  }
  ~GpuMeshSlot() { release(); }
  void release();
};

struct GpuTextureSlot {
  uint32_t texture = 0;
  uint64_t version = 0;
  uint32_t generation = 0;
  // The generation of the renderer decoding the picture off the frame thread; 0: none.
  uint32_t decodingFor = 0;
  // Rows of level 0 sent so far, while version is 0 (a picture sent over several frames).
  uint32_t rowsSent = 0;

  GpuTextureSlot() = default;
  GpuTextureSlot(const GpuTextureSlot&) {}
  GpuTextureSlot& operator=(const GpuTextureSlot&) {
    release();
    return *this;
  }
  ~GpuTextureSlot() { release(); }
  void release();
};

}  // namespace engine
