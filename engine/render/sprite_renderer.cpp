/*
 * Sizes a sprite in local units; pixelsPerUnit not above 1e-6 counts as 100.
 */
#include "engine/render/sprite_renderer.h"

namespace engine {

Vec2 SpriteRenderer::localSize() const {
  if (!sprite) return {0, 0};
  float ppu = pixelsPerUnit > 1e-6f ? pixelsPerUnit : 100;
  return sprite->size / ppu;
}

}  // namespace engine
