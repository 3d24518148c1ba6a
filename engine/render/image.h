// An RGBA8 picture with rows top first, as screenshots are saved and compared:
// PNG reading and writing, and a tolerant comparison (different GPUs and
// drivers never agree to the last bit).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows top first

  bool empty() const { return width <= 0 || height <= 0; }
  const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }

  // Logs the path and the reason when the file cannot be written or read.
  bool savePng(const std::string& path) const;
  static std::optional<Image> loadPng(const std::string& path);
};

struct ImageDifference {
  bool sameSize = false;
  // Pixels where some channel differs by more than the tolerance, as a share of all pixels.
  double differingShare = 1;
  double meanAbsolute = 255;  // mean absolute channel difference, 0..255
};

ImageDifference compareImages(const Image& a, const Image& b, int channelTolerance);

}  // namespace engine
