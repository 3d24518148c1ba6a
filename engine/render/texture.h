// A picture in memory (RGBA8, or one coverage byte a pixel drawn as white
// with that alpha; rows top first) that the renderer uploads to the GPU when
// it has a context. Headless runs keep only the pixels, so code that
// makes textures runs the same with or without a window. A picture loaded from
// a file may wait to be decoded until its pixels are first asked for (drawn):
// its size is known from the file's header before that.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gpu_slot.h"

namespace engine {

class Texture {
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
  // once the GPU holds its copy the CPU's can go (releasePixels).
  static std::shared_ptr<Texture> reloadable(int width, int height, Decoder decode, std::string name = {});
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
    ++version_;
    return pixels_;
  }
  // The renderer, after uploading: a reloadable texture frees its pixels
  // (decoded again if they are asked for); any other keeps them.
  void releasePixels() const;
  bool isReloadable() const { return static_cast<bool>(reload_); }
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
  Decoder reload_;  // set while the pixels can be decoded again
  std::string name_;
  uint64_t version_ = 1;
};

}  // namespace engine
