/*
 * Collects the UI's triangles in shared vertex and index arrays, with commands that each cover one
 * run of indices. New triangles extend the last command or open another, so draw order is kept and
 * only neighbours merge. coversOpaquely reads the same arrays back to find a quad that hides what
 * lies beneath it.
 */
#include "engine/render/ui_draw_list.h"

#include <algorithm>
#include <bit>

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
  // The caller's indices count from its own first vertex: with 4 vertices already stored, its
  // index 2 becomes 6.
  auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  // One translucent vertex clears the flag for the whole command, including triangles added
  // earlier or later.
  for (size_t i = 0; i < vertexCount; ++i) commands_.back().opaqueColors &= vertices[i].color.a >= 1;
  for (size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
  commands_.back().indexCount += static_cast<uint32_t>(indexCount);
}

void UiDrawList::addQuad(const Texture* texture, const ClipRect& clip, const UiVertex corners[4]) {
  static const uint32_t kIndices[6] = {0, 1, 2, 0, 2, 3};
  addTriangles(texture, clip, corners, 4, kIndices, 6);
}

bool UiDrawList::coversOpaquely(size_t index, Vec2 size) const {
  const UiDrawCommand& cmd = commands_[index];
  if (cmd.clip.x0 > 0 || cmd.clip.y0 > 0 || cmd.clip.x1 < size.x || cmd.clip.y1 < size.y) return false;
  // Steps through whole groups of six from the command's start; a quad that straddles two groups
  // is not found, which only costs a false.
  for (uint32_t q = cmd.firstIndex; q + 6 <= cmd.firstIndex + cmd.indexCount; q += 6) {
    const UiVertex* v[6];
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    bool opaque = true;
    for (int k = 0; k < 6; ++k) {
      v[k] = &vertices_[indices_[q + k]];
      lo = {std::min(lo.x, v[k]->position.x), std::min(lo.y, v[k]->position.y)};
      hi = {std::max(hi.x, v[k]->position.x), std::max(hi.y, v[k]->position.y)};
      opaque = opaque && v[k]->color.a >= 1;
    }
    if (!opaque || lo.x > 0 || lo.y > 0 || hi.x < size.x || hi.y < size.y) continue;
    // Each triangle on three corners of the box, the corners they leave out
    // opposite: the pair splits the box along one diagonal and tiles it.
    unsigned missing[2] = {0, 0};
    bool tiles = true;
    for (int t = 0; t < 2 && tiles; ++t) {
      unsigned seen = 0;
      for (int k = 0; k < 3; ++k) {
        Vec2 p = v[t * 3 + k]->position;
        bool right = p.x == hi.x, top = p.y == hi.y;
        tiles = tiles && (right || p.x == lo.x) && (top || p.y == lo.y);
        // Corners are numbered 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right, one bit
        // each.
        seen |= 1u << ((right ? 1 : 0) + (top ? 2 : 0));
      }
      tiles = tiles && std::popcount(seen) == 3;
      missing[t] = static_cast<unsigned>(std::countr_zero(~seen & 0xFu));
    }
    // Opposite corners differ in both bits. For addQuad, the first triangle lacks corner 2 and the
    // second corner 1, and 2 ^ 1 is 3.
    if (tiles && (missing[0] ^ missing[1]) == 3) return true;
  }
  return false;
}

}  // namespace engine
