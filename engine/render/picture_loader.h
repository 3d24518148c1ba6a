// Pictures (PNG, JPG) decoded into textures through stb_image. The header is
// checked before anything is decoded: a file that is not a picture, or that
// claims more than kMaxPictureSide pixels a side, is refused with a log line
// naming it, and the placeholder checker is shown instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {

inline constexpr int kMaxPictureSide = 4096;

// nullptr when refused (logged, naming `name`).
std::shared_ptr<Texture> decodePicture(const std::vector<uint8_t>& bytes, const std::string& name);

// Resources loaders for Texture and Sprite: "Sprites/Balls/ball_01" finds
// ball_01.png, .jpg or .jpeg. A missing file loads as nothing; a refused one
// as the placeholder (a Sprite with isPlaceholder set). Sprites clamp at their
// edges; textures (for materials, often tiled) repeat.
void registerPictureLoaders();

}  // namespace engine
