// What the UI hands the renderer each frame: textured, coloured triangles in
// window pixels (origin bottom-left, y up), grouped into commands that share a
// texture and a clip rectangle, in draw order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Texture;

struct UiVertex {
  Vec2 position;  // window pixels
  Vec2 uv;
  Rgba color;
};

struct ClipRect {
  float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;  // window pixels; the default clips nothing
  bool operator==(const ClipRect&) const = default;
};

struct UiDrawCommand {
  const Texture* texture = nullptr;  // nullptr draws untextured (white)
  ClipRect clip;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool opaqueColors = true;  // every vertex fully opaque: with an opaque texture it needs no blending
};

class UiDrawList {
 public:
  void clear();
  // Appends triangles; consecutive calls with the same texture and clip share a command.
  void addTriangles(const Texture* texture, const ClipRect& clip, const UiVertex* vertices, size_t vertexCount,
                    const uint32_t* indices, size_t indexCount);
  // A quad from four corners in order bottom-left, bottom-right, top-right, top-left.
  void addQuad(const Texture* texture, const ClipRect& clip, const UiVertex corners[4]);

  // Whether command `index` has a quad that fills the rectangle (0, 0) to
  // `size` with fully opaque vertex colours, unclipped: what is drawn before it
  // there cannot be seen if its texture is opaque too. Quads are found as the
  // pairs of triangles that addQuad and the UI's meshes emit.
  bool coversOpaquely(size_t index, Vec2 size) const;

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UiDrawCommand>& commands() const { return commands_; }

 private:
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiDrawCommand> commands_;
};

}  // namespace engine
