// The CPU's mipmap levels: the rounded 2 x 2 average on even sides, the linear
// sample at each texel's centre on odd ones, rows read upside down on request.
#include "engine/render/mip_chain.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct HalvingCase {
  const char* what;
  int width, height, channels;
  bool flipRows;
  std::vector<uint8_t> pixels;
  int wantWidth, wantHeight;
  std::vector<uint8_t> want;
};

TEST(MipChain, HalvesAsTheLinearFilterSamples) {
  const HalvingCase cases[] = {
      {"2 x 2 average, rounded half up", 2, 2, 1, false, {0, 1, 1, 1}, 1, 1, {1}},
      {"2 x 2 average, rounded down", 2, 2, 1, false, {0, 0, 0, 1}, 1, 1, {0}},
      {"each channel apart", 2, 2, 4, false, {255, 0, 10, 255, 255, 0, 20, 255, 0, 0, 30, 255, 0, 0, 40, 0},
       1, 1, {128, 0, 25, 191}},
      {"rows read upside down", 2, 4, 1, true, {10, 10, 10, 10, 90, 90, 90, 90}, 1, 2, {90, 10}},
      {"odd side: the middle texel", 3, 1, 1, false, {0, 200, 0}, 1, 1, {200}},
      {"five to two: three quarters of the nearer texel", 5, 1, 1, false, {0, 100, 0, 100, 0}, 2, 1, {75, 75}},
      {"one texel stays one", 1, 1, 4, false, {1, 2, 3, 4}, 1, 1, {1, 2, 3, 4}},
      {"a column halves down only", 1, 2, 1, false, {0, 255}, 1, 1, {128}},
  };
  for (const HalvingCase& c : cases) {
    MipLevel level = halveLevel(c.pixels.data(), c.width, c.height, c.channels, c.flipRows);
    EXPECT_EQ(level.width, c.wantWidth) << c.what;
    EXPECT_EQ(level.height, c.wantHeight) << c.what;
    EXPECT_EQ(level.pixels, c.want) << c.what;
  }
}

}  // namespace
}  // namespace engine
