/*
 * Saves and loads pictures through stb and measures how far two of them differ. Loading yields the
 * four-channel layout that saving and comparing rely on.
 */
#include "engine/render/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace engine {

bool Image::savePng(const std::string& path) const {
  // stb reads width * height * 4 bytes from the buffer, so a shorter one is refused. The cast
  // computes the product in size_t rather than int.
  if (empty() || rgba.size() < static_cast<size_t>(width) * height * 4) {
    log::error("screenshot \"%s\" not written: the image is empty", path.c_str());
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    log::error("screenshot \"%s\" could not be written", path.c_str());
    return false;
  }
  return true;
}

std::optional<Image> Image::loadPng(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // The last argument makes stb deliver four channels whatever the file holds.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    log::error("image \"%s\" could not be read (%s)", path.c_str(), stbi_failure_reason());
    return std::nullopt;
  }
  Image image;
  image.width = w;
  image.height = h;
  image.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return image;
}

ImageDifference compareImages(const Image& a, const Image& b, int channelTolerance) {
  ImageDifference d;
  // Different sizes or an empty image leave the worst-case defaults: a share of 1 and a mean of
  // 255.
  if (a.width != b.width || a.height != b.height || a.empty()) return d;
  d.sameSize = true;
  size_t pixels = static_cast<size_t>(a.width) * a.height, differing = 0;
  double total = 0;
  for (size_t i = 0; i < pixels; ++i) {
    bool differs = false;
    for (size_t c = 0; c < 4; ++c) {
      int diff = std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
      // Tolerated differences still count here. With two pixels, one channel off by 8 and a
      // tolerance of 2, the share is 1/2 and the mean 8 / 8 = 1.
      total += diff;
      if (diff > channelTolerance) differs = true;
    }
    if (differs) ++differing;
  }
  d.differingShare = static_cast<double>(differing) / static_cast<double>(pixels);
  d.meanAbsolute = total / static_cast<double>(pixels * 4);
  return d;
}

}  // namespace engine
