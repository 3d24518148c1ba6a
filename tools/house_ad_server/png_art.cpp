// Sample art and the hostile PNG header.
#include "tools/house_ad_server/png_art.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace house_ad {
namespace {

// Gradient start and end colours and the ring colour, as RGB; alpha is set by the drawing loop.
struct Palette {
  uint8_t a[3], b[3], ring[3];
};
constexpr Palette kPalettes[] = {
    {{255, 140, 40}, {200, 30, 90}, {255, 240, 200}},
    {{40, 120, 255}, {20, 200, 170}, {230, 250, 255}},
    {{120, 60, 200}, {250, 200, 40}, {255, 255, 255}},
};

// Bitwise CRC-32 as PNG uses it. The inversion on entry and exit lets an earlier result be passed
// as `crc` to continue over more data.
uint32_t chunkCrc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Most significant byte first, as PNG requires: 100000 becomes 00 01 86 A0.
void appendU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void appendChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  appendU32(out, static_cast<uint32_t>(data.size()));
  // Taken after the length field, because the CRC covers the type and data but not the length.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  appendU32(out, chunkCrc32(out.data() + start, out.size() - start));
}

// Write callback for stb: `context` is the vector to append to.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> drawSamplePng(int width, int height, int style) {
  const Palette& p = kPalettes[std::clamp(style, 0, 2)];
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  float cx = width * 0.5f, cy = height * 0.5f, maxR = std::min(width, height) * 0.5f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Runs from 0 to just under 1 along the diagonal, so the blend stays between the two
      // colours.
      float t = static_cast<float>(x + y) / static_cast<float>(width + height);
      float r = std::hypot(x - cx, y - cy) / maxR;
      // Rings start at r = 0, 0.2, 0.4, 0.6 and 0.8, each 0.036 wide; the 0.9 limit stops more
      // from showing towards the corners.
      bool ring = r < 0.9f && std::fmod(r * 5.0f, 1.0f) < 0.18f;
      uint8_t* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      for (int c = 0; c < 3; ++c)
        px[c] = ring ? p.ring[c] : static_cast<uint8_t>(p.a[c] + (p.b[c] - p.a[c]) * t);
      px[3] = 255;
    }
  }
  std::vector<uint8_t> png;
  stbi_write_png_to_func(appendBytes, &png, width, height, 4, rgba.data(), width * 4);
  return png;
}

std::vector<uint8_t> hugePngHeader(uint32_t width, uint32_t height) {
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> out(kSignature, kSignature + sizeof kSignature);
  std::vector<uint8_t> ihdr;
  appendU32(ihdr, width);
  appendU32(ihdr, height);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  appendChunk(out, "IHDR", ihdr);
  appendChunk(out, "IDAT", {0x78, 0x9C, 0x01, 0x02, 0x03, 0x04});
  appendChunk(out, "IEND", {});
  return out;
}

}  // namespace house_ad
