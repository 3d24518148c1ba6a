/*
 * Releasing a slot moves its GL names, tagged with their generation, into one shared list and
 * zeroes them in the slot, so a second release queues nothing.
 */
#include "engine/render/gpu_slot.h"

namespace engine {

std::vector<GpuName>& gpuGarbage() {
  // Never destroyed: meshes and textures held by statics release at exit.
  static auto* garbage = new std::vector<GpuName>();
  return *garbage;
}

void GpuMeshSlot::release() {
  if (generation != 0) {
    auto& g = gpuGarbage();
    if (vertexArray) g.push_back({GpuName::Kind::VertexArray, vertexArray, generation});
    if (vertexBuffer) g.push_back({GpuName::Kind::Buffer, vertexBuffer, generation});
    if (indexBuffer) g.push_back({GpuName::Kind::Buffer, indexBuffer, generation});
  }
  vertexBuffer = indexBuffer = vertexArray = 0;
  indexCount = 0;
  version = 0;
  generation = 0;
  // Marks the inspection results as stale; drawable, triangleCount and the bounds keep their old
  // values.
  inspectedVersion = 0;
}

void GpuTextureSlot::release() {
  if (generation != 0 && texture) gpuGarbage().push_back({GpuName::Kind::Texture, texture, generation});
  texture = 0;
  version = 0;
  generation = 0;
}

}  // namespace engine
