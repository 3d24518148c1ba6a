/*
 * Holds a picture's pixels and tracks whether they are present or still to be decoded. A set
 * decode_ means they are yet to be made; reload_ is the lasting copy from which releasePixels arms
 * decode_ again. Pixels that arrive through the constructor, decodeNow or adoptPixels are all
 * fitted to the size and format, so readers can rely on the buffer's length.
 */
#include "engine/render/texture.h"

#include <utility>

namespace engine {

Texture::Texture(int width, int height, std::vector<uint8_t> pixels, std::string name, Format format)
    : width_(width), height_(height), format_(format), pixels_(std::move(pixels)), name_(std::move(name)) {
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * bytesPerPixel(), 255);
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<uint8_t> pixels, std::string name,
                                             Format format) {
  return std::make_shared<Texture>(width, height, std::move(pixels), std::move(name), format);
}

std::shared_ptr<Texture> Texture::deferred(int width, int height, Decoder decode, std::string name, Format format) {
  // Built as 0 by 0 so the constructor allocates no pixels; the real size is set afterwards.
  auto texture = std::make_shared<Texture>(0, 0, std::vector<uint8_t>{}, std::move(name), format);
  texture->width_ = width;
  texture->height_ = height;
  texture->decode_ = std::move(decode);
  return texture;
}

std::shared_ptr<Texture> Texture::reloadable(int width, int height, Decoder decode, std::string name,
                                             Encoded encoded) {
  // Copies the decoder, since the next line moves it into reload_.
  auto texture = deferred(width, height, decode, std::move(name));
  texture->reload_ = std::move(decode);
  texture->encoded_ = std::move(encoded);
  return texture;
}

void Texture::adoptPixels(std::vector<uint8_t> pixels) const {
  // A result that comes after the pixels were decoded here is dropped.
  if (!decode_) return;
  decode_ = nullptr;
  pixels_ = std::move(pixels);
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * bytesPerPixel(), 255);
}

void Texture::adoptRefusal() const {
  encoded_ = nullptr;
  int w = width_, h = height_;
  reload_ = [w, h] {
    std::vector<uint8_t> magenta(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    // Zeroing every green byte of opaque white leaves 255, 0, 255, 255.
    for (size_t i = 1; i < magenta.size(); i += 4) magenta[i] = 0;
    return magenta;
  };
  // Pixels already decoded stay as they are until released and asked for again.
  if (decode_) decode_ = reload_;
}

void Texture::releasePixels() const {
  if (!reload_ || decode_) return;
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<uint8_t>().swap(pixels_);
  decode_ = reload_;
}

void Texture::decodeNow() const {
  Decoder decode = std::move(decode_);
  // A moved-from std::function need not be empty, and decoded() tests exactly that.
  decode_ = nullptr;
  pixels_ = decode();
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * bytesPerPixel(), 255);
}

std::shared_ptr<Texture> Texture::placeholder() {
  static std::shared_ptr<Texture> checker = [] {
    const int n = 8;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Cells are 2 pixels wide: x = 0 and 1 give magenta in the first row, x = 2 and 3 black.
        bool magenta = ((x / 2) + (y / 2)) % 2 == 0;
        uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
        p[0] = magenta ? 255 : 0;
        p[1] = 0;
        p[2] = magenta ? 255 : 0;
        p[3] = 255;
      }
    auto t = fromPixels(n, n, std::move(px), "placeholder");
    t->filter = Filter::Nearest;
    t->mipmaps = false;
    return t;
  }();
  return checker;
}

std::shared_ptr<Texture> Texture::white() {
  static std::shared_ptr<Texture> white = [] {
    auto t = fromPixels(2, 2, std::vector<uint8_t>(16, 255), "white");
    t->mipmaps = false;
    return t;
  }();
  return white;
}

}  // namespace engine
