#include "engine/render/picture_loader.h"

#include <stb/stb_image.h>

#include <limits>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/render/jpeg_bounds.h"
#include "engine/render/png_bounds.h"

namespace engine {

std::string pictureSizeRefusal(int width, int height, int maxSide) {
  std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (width <= 0 || height <= 0) return size + " has no pixels";
  if (width > maxSide || height > maxSide)
    return size + " is larger than " + std::to_string(maxSide) + "x" + std::to_string(maxSide);
  return {};
}

namespace {

// stb_image reads a dozen formats; only these two have their data measured
// against their header before it decodes, so only these two are decoded.
bool isPngOrJpeg(const std::vector<uint8_t>& bytes) {
  return isPng(bytes.data(), bytes.size()) || isJpeg(bytes.data(), bytes.size());
}

std::string boundsRefusal(const std::vector<uint8_t>& bytes) {
  if (isPng(bytes.data(), bytes.size())) return pngRefusal(bytes.data(), bytes.size());
  return jpegRefusal(bytes.data(), bytes.size());
}

}  // namespace

std::shared_ptr<Texture> decodePictureQuietly(const std::vector<uint8_t>& bytes, std::string* refusal) {
  auto refuse = [&](std::string why) -> std::shared_ptr<Texture> {
    if (refusal) *refusal = std::move(why);
    return nullptr;
  };
  if (bytes.empty()) return refuse("the file is empty");
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return refuse("the file is too large");
  if (!isPngOrJpeg(bytes)) return refuse("not a picture (neither PNG nor JPEG)");
  int w = 0, h = 0, channels = 0;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int size = static_cast<int>(bytes.size());
  // The header alone: a bogus size must be refused before any memory is taken for it.
  if (!stbi_info_from_memory(data, size, &w, &h, &channels)) {
    std::string why = boundsRefusal(bytes);
    if (why.empty()) why = std::string("not a picture stb_image can read (") + stbi_failure_reason() + ")";
    return refuse(why);
  }
  if (std::string why = pictureSizeRefusal(w, h, kMaxPictureSide); !why.empty()) return refuse(why);
  if (std::string why = boundsRefusal(bytes); !why.empty()) return refuse(why);
  stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    return refuse(std::string("it cannot be decoded (") + (reason && *reason ? reason : "damaged data") + ")");
  }
  std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return Texture::fromPixels(w, h, std::move(rgba));
}

std::shared_ptr<Texture> decodePicture(const std::vector<uint8_t>& bytes, const std::string& name) {
  std::string refusal;
  auto texture = decodePictureQuietly(bytes, &refusal);
  if (!texture) {
    log::error("picture \"%s\" refused: %s", name.c_str(), refusal.c_str());
    return nullptr;
  }
  texture->setName(name);
  return texture;
}

namespace {

// The size from the header alone, when it is one that would be decoded.
bool pictureHeader(const std::vector<uint8_t>& bytes, int& w, int& h) {
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()) || !isPngOrJpeg(bytes)) return false;
  int channels = 0;
  return stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                               &channels) &&
         w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide;
}

std::shared_ptr<Texture> loadTexture(Resources& resources, std::string_view path, bool& refused) {
  refused = false;
  auto bytes = resources.readBytes(path, {".png", ".jpg", ".jpeg", ""});
  if (!bytes) return nullptr;
  std::string name(path);
  int w = 0, h = 0;
  if (!pictureHeader(*bytes, w, h)) {
    auto texture = decodePicture(*bytes, name);  // refuses it, saying why
    if (!texture) refused = true;
    return texture;
  }
  // Decoded when first drawn (off the frame thread, by the renderer's
  // PictureDecoder): a run that never shows the picture (headless, a question
  // not asked yet) keeps only the file, a fraction of the pixels. Once drawn,
  // the GPU's copy is the one kept; the file can decode it again.
  auto file = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
  auto broken = std::make_shared<bool>(false);  // said once; later decodes give magenta quietly
  return Texture::reloadable(w, h, [file, name, w, h, broken] {
    if (!*broken)
      if (auto texture = decodePicture(*file, name)) return std::move(texture->editPixels());
    *broken = true;
    std::vector<uint8_t> magenta(static_cast<size_t>(w) * h * 4, 255);  // the placeholder's colour, logged above
    for (size_t i = 1; i < magenta.size(); i += 4) magenta[i] = 0;
    return magenta;
  }, name, file);
}

}  // namespace

void registerPictureLoaders() {
  // Question pictures come and go with the stages: keep the recent ones only.
  Resources::limitCache<Texture>(kPicturesKeptIdle);
  Resources::limitCache<Sprite>(kPicturesKeptIdle);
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
