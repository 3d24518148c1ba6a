// A picture in memory (RGBA8, or one coverage byte a pixel drawn as white
// with that alpha; rows top first) that the renderer uploads to the GPU when
// it has a context. Headless runs keep only the pixels, so code that
// makes textures runs the same with or without a window. A picture loaded from
// a file may wait to be decoded until its pixels are first asked for (drawn):
// its size is known from the file's header before that, and a renderer may
// decode it from the file's bytes on another thread (PictureDecoder) and hand
// the pixels over (adoptPixels) rather than wait for them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gpu_slot.h"

namespace engine {

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  enum class Filter { Linear, Nearest };
  enum class Wrap { Clamp, Repeat };
  // Coverage8: white whose alpha is the byte (glyphs), a quarter of the memory.
  enum class Format { Rgba8, Coverage8 };

  Texture(int width, int height, std::vector<uint8_t> pixels, std::string name = {}, Format format = Format::Rgba8);
  static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<uint8_t> pixels, std::string name = {},
                                             Format format = Format::Rgba8);
  // Pixels made by `decode` on first use; what it returns is fitted to the size
  // (filled opaque white where it falls short, as a failed decode does).
  using Decoder = std::function<std::vector<uint8_t>()>;
  static std::shared_ptr<Texture> deferred(int width, int height, Decoder decode, std::string name = {},
                                           Format format = Format::Rgba8);
  // A deferred picture whose decoder can run again (a file kept in memory):
  // once the GPU holds its copy the CPU's can go (releasePixels). `encoded`,
  // when given, is the file (PNG or JPEG) that `decode` reads.
  using Encoded = std::shared_ptr<const std::vector<uint8_t>>;
  static std::shared_ptr<Texture> reloadable(int width, int height, Decoder decode, std::string name = {},
                                             Encoded encoded = nullptr);
  // A small magenta-and-black checker shown where a picture could not be loaded.
  static std::shared_ptr<Texture> placeholder();
  static std::shared_ptr<Texture> white();

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  int bytesPerPixel() const { return format_ == Format::Rgba8 ? 4 : 1; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::vector<uint8_t>& pixels() const {
    if (decode_) decodeNow();
    return pixels_;
  }
  // False while a deferred picture has not been decoded yet.
  bool decoded() const { return !decode_; }
  // Change pixels in place (a glyph atlas growing); the next draw re-uploads.
  // Edited pixels cannot be decoded again: the texture stops being reloadable.
  std::vector<uint8_t>& editPixels() {
    if (decode_) decodeNow();
    reload_ = nullptr;
    encoded_ = nullptr;
    ++version_;
    return pixels_;
  }
  // The renderer, after uploading: a reloadable texture frees its pixels
  // (decoded again if they are asked for); any other keeps them.
  void releasePixels() const;
  bool isReloadable() const { return static_cast<bool>(reload_); }
  // The file the pixels decode from, for decoding elsewhere; null when there is none.
  const Encoded& encoded() const { return encoded_; }
  // The pixels of encoded(), decoded elsewhere; ignored once decoded here.
  void adoptPixels(std::vector<uint8_t> pixels) const;
  // encoded() was refused elsewhere (and said why): from now on the picture
  // is the placeholder's magenta, as a file that fails to decode here is.
  void adoptRefusal() const;
  uint64_t version() const { return version_; }

  Filter filter = Filter::Linear;
  Wrap wrap = Wrap::Repeat;
  bool mipmaps = true;

  // The renderer's GPU copy; empty until uploaded. Only the renderer touches it.
  mutable GpuTextureSlot gpu;

 private:
  void decodeNow() const;

  int width_;
  int height_;
  Format format_;
  mutable std::vector<uint8_t> pixels_;
  mutable Decoder decode_;
  mutable Decoder reload_;  // set while the pixels can be decoded again
  mutable Encoded encoded_;
  std::string name_;
  uint64_t version_ = 1;
};

}  // namespace engine
