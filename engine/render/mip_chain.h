// The smaller levels of a picture, made on the CPU for upload beside it. A
// software GL driver builds each new kind of glGenerateMipmap blit by compiling
// shaders (a tenth of a second apiece on llvmpipe), which stalled the first
// frame; here a level costs a pass over a quarter of the pixels on any driver.
// Each texel is the linearly filtered sample at its centre, as drivers make
// them: the plain 2 x 2 average where a side is even.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct MipLevel {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // `channels` bytes a texel, rows in the order given
};

// The next level of `pixels` (width x height, `channels` bytes a texel): half
// each side, rounded down, at least 1. With `flipRows` the source is read from
// its last row up, so that a picture stored top first gives GL's bottom-first level.
MipLevel halveLevel(const uint8_t* pixels, int width, int height, int channels, bool flipRows = false);

}  // namespace engine
