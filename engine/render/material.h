// Surface look: colour, texture and texture scale, transparency, lighting.
// Colours are stored as given, unclamped. A renderer shares its material until
// the first write through MeshRenderer::material(), which makes it an instance
// of its own (two tracks with different texture scales never share one).
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

struct Material {
  std::string name;
  Rgba color = Rgba::white();
  std::shared_ptr<Texture> texture;  // nullptr: plain colour
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};
  bool transparent = false;  // blended, drawn after opaque objects, back to front
  bool unlit = false;        // no lighting (3D text, effects, pictures)
  bool castShadows = true;
  bool doubleSided = false;
  float glossiness = 0.3f;  // strength of the specular highlight

  std::shared_ptr<Material> copy() const { return std::make_shared<Material>(*this); }
};

}  // namespace engine

// Templates read materials through this codec; it must be seen wherever a
// component lists a material field.
#include "engine/render/material_codec.h"
