// A picture to draw: a texture and the part of it to use. Sprites are the
// resources that pictures load as ("Sprites/Balls/ball_01"), and what UI images
// and world pictures show.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

struct Sprite {
  std::shared_ptr<Texture> texture;
  Vec2 uvMin{0, 0};  // texture coordinates of the picture's bottom-left
  Vec2 uvMax{1, 1};  // and top-right corner
  Vec2 size{0, 0};   // the picture's size in pixels
  std::string name;
  bool isPlaceholder = false;  // the picture failed to load

  static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> texture, std::string name = {});
};

}  // namespace engine
