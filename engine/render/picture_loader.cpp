#include "engine/render/picture_loader.h"

#include <stb/stb_image.h>

#include <limits>

#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace engine {

std::shared_ptr<Texture> decodePicture(const std::vector<uint8_t>& bytes, const std::string& name) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    log::error("picture \"%s\" refused: %s", name.c_str(),
               bytes.empty() ? "the file is empty" : "the file is too large");
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int size = static_cast<int>(bytes.size());
  // The header alone: a bogus size must be refused before any memory is taken for it.
  if (!stbi_info_from_memory(data, size, &w, &h, &channels)) {
    log::error("picture \"%s\" refused: not a picture stb_image can read (%s)", name.c_str(), stbi_failure_reason());
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
    log::error("picture \"%s\" refused: %dx%d is larger than %dx%d", name.c_str(), w, h, kMaxPictureSide,
               kMaxPictureSide);
    return nullptr;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
  if (!pixels) {
    log::error("picture \"%s\" refused: it cannot be decoded (%s)", name.c_str(), stbi_failure_reason());
    return nullptr;
  }
  std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return Texture::fromPixels(w, h, std::move(rgba), name);
}

namespace {

std::shared_ptr<Texture> loadTexture(Resources& resources, std::string_view path, bool& refused) {
  refused = false;
  auto bytes = resources.readBytes(path, {".png", ".jpg", ".jpeg", ""});
  if (!bytes) return nullptr;
  auto texture = decodePicture(*bytes, std::string(path));
  if (!texture) refused = true;
  return texture;
}

}  // namespace

void registerPictureLoaders() {
  Resources::registerLoader<Texture>([](Resources& r, std::string_view path) -> std::shared_ptr<Texture> {
    bool refused = false;
    auto texture = loadTexture(r, path, refused);
    return refused ? Texture::placeholder() : texture;
  });
  Resources::registerLoader<Sprite>([](Resources& r, std::string_view path) -> std::shared_ptr<Sprite> {
    bool refused = false;
    auto texture = loadTexture(r, path, refused);
    if (refused) {
      auto sprite = Sprite::fromTexture(Texture::placeholder(), std::string(path));
      sprite->isPlaceholder = true;
      return sprite;
    }
    if (!texture) return nullptr;
    // A picture is drawn whole, never tiled: clamped, its edges do not bleed into each other.
    texture->wrap = Texture::Wrap::Clamp;
    return Sprite::fromTexture(std::move(texture), std::string(path));
  });
}

}  // namespace engine
