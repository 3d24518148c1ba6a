#include "engine/render/ui_draw_list.h"

namespace engine {

void UiDrawList::clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
}

void UiDrawList::addTriangles(const Texture* texture, const ClipRect& clip, const UiVertex* vertices,
                              size_t vertexCount, const uint32_t* indices, size_t indexCount) {
  if (commands_.empty() || commands_.back().texture != texture || !(commands_.back().clip == clip)) {
    commands_.push_back({texture, clip, static_cast<uint32_t>(indices_.size()), 0});
  }
  auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  for (size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
  commands_.back().indexCount += static_cast<uint32_t>(indexCount);
}

void UiDrawList::addQuad(const Texture* texture, const ClipRect& clip, const UiVertex corners[4]) {
  static const uint32_t kIndices[6] = {0, 1, 2, 0, 2, 3};
  addTriangles(texture, clip, corners, 4, kIndices, 6);
}

}  // namespace engine
