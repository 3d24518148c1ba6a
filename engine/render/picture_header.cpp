#include "engine/render/picture_header.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <iterator>
#include <limits>

namespace engine {

bool pictureHeaderSize(const std::vector<uint8_t>& bytes, int* width, int* height) {
  // PNG sizes are read straight from IHDR: stb_image refuses to even report
  // a size it considers too large, and the log should say what was claimed.
  static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (bytes.size() >= 24 && std::equal(std::begin(kPng), std::end(kPng), bytes.begin())) {
    auto u32 = [&](size_t at) {
      return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) |
             uint32_t(bytes[at + 3]);
    };
    uint32_t w = u32(16), h = u32(20);
    constexpr uint32_t kMax = static_cast<uint32_t>(std::numeric_limits<int>::max());
    *width = static_cast<int>(std::min(w, kMax));
    *height = static_cast<int>(std::min(h, kMax));
    return true;
  }
  if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
  int channels = 0;
  return stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), width,
                               height, &channels) != 0;
}

}  // namespace engine
