/*
 * Makes a sprite that shows a whole texture, sized from its pixels; a null texture leaves the size
 * at zero.
 */
#include "engine/render/sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture, std::string name) {
  auto sprite = std::make_shared<Sprite>();
  if (texture) sprite->size = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  sprite->texture = std::move(texture);
  sprite->name = std::move(name);
  return sprite;
}

}  // namespace engine
