// Pictures (PNG, JPG) decoded into textures through stb_image. The header is
// checked before anything is decoded: a file that is neither a PNG nor a
// JPEG, that claims more than kMaxPictureSide pixels a side, whose PNG data
// inflates past the size it claims, or whose JPEG is cut short, has too
// little data for its size or too many scans (png_bounds.h, jpeg_bounds.h),
// is refused with a log line naming it, and the placeholder checker is shown
// instead. No single buffer of a decode exceeds 64 MiB (4096x4096 RGBA).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {

inline constexpr int kMaxPictureSide = 4096;
// Pictures kept cached while nothing shows them (per type, least recently used first out).
inline constexpr size_t kPicturesKeptIdle = 48;

// Why a picture of that size is refused ("0x0 has no pixels", "5000x5000 is
// larger than 4096x4096"), or empty when it is within 1 to maxSide a side.
std::string pictureSizeRefusal(int width, int height, int maxSide);

// nullptr when refused (logged, naming `name`).
std::shared_ptr<Texture> decodePicture(const std::vector<uint8_t>& bytes, const std::string& name);

// The same check and decode without a log line, so it may run on a worker
// thread: nullptr with the reason in `refusal`. The texture has no name yet.
std::shared_ptr<Texture> decodePictureQuietly(const std::vector<uint8_t>& bytes, std::string* refusal);

// Resources loaders for Texture and Sprite: "Sprites/Balls/ball_01" finds
// ball_01.png, .jpg or .jpeg. Only the header is read at load; the pixels are
// decoded when first drawn (a picture that then fails to decode shows magenta). A missing file loads as nothing; a refused one
// as the placeholder (a Sprite with isPlaceholder set). Sprites clamp at their
// edges; textures (for materials, often tiled) repeat.
void registerPictureLoaders();

}  // namespace engine
