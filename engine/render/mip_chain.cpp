/*
 * Shrinks an 8-bit picture by one mip level. halveLevel() averages 2 x 2 blocks in integers when
 * both sides are even; otherwise it blends bilinearly, with positions and weights that taps()
 * works out once per axis. Both paths write texels in order through one advancing pointer and
 * reach the source through the same row lookup, which handles flipping.
 */
#include "engine/render/mip_chain.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Where the linear filter samples for each texel of a side halved from
// `from` to `to` texels: the two source texels and the second one's weight.
struct Tap {
  int first, second;
  float weight;
};

std::vector<Tap> taps(int from, int to) {
  std::vector<Tap> out(static_cast<size_t>(to));
  float scale = static_cast<float>(from) / static_cast<float>(to);
  for (int i = 0; i < to; ++i) {
    // A side of 5 halved to 2 has scale 2.5, so texel 0 samples at 0.75 (texels 0 and 1, weight
    // 0.75) and texel 1 at 3.25 (texels 3 and 4, weight 0.25).
    float u = std::max((static_cast<float>(i) + 0.5f) * scale - 0.5f, 0.0f);
    int first = std::min(static_cast<int>(std::floor(u)), from - 1);
    // A side of 1 stays 1, and the clamp makes both taps texel 0 instead of reading past the end.
    out[static_cast<size_t>(i)] = {first, std::min(first + 1, from - 1), u - static_cast<float>(first)};
  }
  return out;
}

}  // namespace

MipLevel halveLevel(const uint8_t* pixels, int width, int height, int channels, bool flipRows) {
  MipLevel level;
  level.width = std::max(width / 2, 1);
  level.height = std::max(height / 2, 1);
  level.pixels.resize(static_cast<size_t>(level.width) * static_cast<size_t>(level.height) * static_cast<size_t>(channels));
  const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
  auto row = [&](int y) { return pixels + static_cast<size_t>(flipRows ? height - 1 - y : y) * rowBytes; };
  uint8_t* out = level.pixels.data();
  if (width % 2 == 0 && height % 2 == 0) {
    // Every sample falls midway between four texels: their rounded average.
    for (int y = 0; y < level.height; ++y) {
      const uint8_t* a = row(2 * y);
      const uint8_t* b = row(2 * y + 1);
      for (int x = 0; x < level.width; ++x) {
        size_t left = static_cast<size_t>(2 * x) * static_cast<size_t>(channels);
        size_t right = left + static_cast<size_t>(channels);
        for (int c = 0; c < channels; ++c)
          *out++ = static_cast<uint8_t>((a[left + c] + a[right + c] + b[left + c] + b[right + c] + 2) >> 2);
      }
    }
    return level;
  }
  // One odd side sends both axes here; an even one gets weight 0.5 throughout, so it still
  // averages pairs.
  std::vector<Tap> across = taps(width, level.width), down = taps(height, level.height);
  for (const Tap& ty : down) {
    const uint8_t* a = row(ty.first);
    const uint8_t* b = row(ty.second);
    for (const Tap& tx : across) {
      size_t left = static_cast<size_t>(tx.first) * static_cast<size_t>(channels);
      size_t right = static_cast<size_t>(tx.second) * static_cast<size_t>(channels);
      for (int c = 0; c < channels; ++c) {
        float top = a[left + c] + (a[right + c] - a[left + c]) * tx.weight;
        float bottom = b[left + c] + (b[right + c] - b[left + c]) * tx.weight;
        *out++ = static_cast<uint8_t>(std::clamp(top + (bottom - top) * ty.weight + 0.5f, 0.0f, 255.0f));
      }
    }
  }
  return level;
}

}  // namespace engine
