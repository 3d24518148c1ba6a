/*
 * Walks a PNG chunk by chunk and inflates its pixel data only to count the bytes, refusing the
 * file when the count differs from what its header implies. The header chunk gives pngRefusal the
 * expected count, through channelsOf and rawSize, and creates the CountingInflater. Successive
 * IDAT bodies go to that one inflater, which keeps its state between them because they form a
 * single compressed stream. The end chunk settles whether the full count was reached.
 */
#include "engine/render/png_bounds.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace engine {
namespace {

uint32_t u32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Samples per pixel for a colour type; 0 for one PNG does not define.
int channelsOf(int colourType) {
  switch (colourType) {
    case 0: return 1;  // grey
    case 2: return 3;  // RGB
    case 3: return 1;  // palette index
    case 4: return 2;  // grey + alpha
    case 6: return 4;  // RGBA
    default: return 0;
  }
}

// Filtered scanline bytes: one filter byte per row, per interlace pass.
uint64_t rawSize(uint64_t w, uint64_t h, uint64_t bitsPerPixel, bool interlaced) {
  // Rows are padded to whole bytes: 10 pixels at 1 bit take (10 + 7) / 8 = 2 bytes, 3 with the
  // filter byte. An empty pass has no rows, so no filter bytes either.
  auto rows = [&](uint64_t pw, uint64_t ph) { return pw && ph ? ph * (1 + (pw * bitsPerPixel + 7) / 8) : 0; };
  if (!interlaced) return rows(w, h);
  static constexpr int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};  // x0, y0, dx, dy
  uint64_t total = 0;
  for (const auto& p : kPass) {
    // Rounds up the columns this pass touches: for w = 10 the second pass (x0 = 4, dx = 8) has (10
    // - 4 + 8 - 1) / 8 = 1. The comparison keeps the unsigned subtraction from wrapping when the
    // picture is narrower than x0.
    uint64_t pw = w > uint64_t(p[0]) ? (w - p[0] + p[2] - 1) / p[2] : 0;
    uint64_t ph = h > uint64_t(p[1]) ? (h - p[1] + p[3] - 1) / p[3] : 0;
    total += rows(pw, ph);
  }
  return total;
}

class CountingInflater {
 public:
  // Negative window bits make zlib expect raw deflate. If the set-up fails, feed returns false and
  // broken() true.
  explicit CountingInflater(bool raw) { ok_ = inflateInit2(&z_, raw ? -15 : 15) == Z_OK; }
  ~CountingInflater() {
    if (ok_) inflateEnd(&z_);
  }
  CountingInflater(const CountingInflater&) = delete;
  CountingInflater& operator=(const CountingInflater&) = delete;

  // Feeds compressed bytes; false once the stream is broken or went past `limit`.
  bool feed(const uint8_t* data, size_t size, uint64_t limit) {
    if (!ok_ || ended_) return ok_;
    z_.next_in = const_cast<Bytef*>(data);
    z_.avail_in = static_cast<uInt>(size);
    while (z_.avail_in > 0 && !ended_) {
      z_.next_out = scratch_;
      z_.avail_out = sizeof scratch_;
      int rc = inflate(&z_, Z_NO_FLUSH);
      produced_ += sizeof scratch_ - z_.avail_out;
      // Checked after every inflate call, so the overshoot is at most one scratch buffer, 64 KiB.
      // broken_ stays false here, which lets pngRefusal tell too much data from a corrupt stream.
      if (produced_ > limit) return false;
      if (rc == Z_STREAM_END) ended_ = true;
      else if (rc != Z_OK && rc != Z_BUF_ERROR) return broken_ = true, false;
      else if (rc == Z_BUF_ERROR && z_.avail_out != 0) break;  // needs more input
    }
    return true;
  }
  uint64_t produced() const { return produced_; }
  bool ended() const { return ended_; }
  bool broken() const { return broken_ || !ok_; }

 private:
  z_stream z_{};
  Bytef scratch_[64 * 1024];
  uint64_t produced_ = 0;
  bool ok_ = false;
  bool ended_ = false;
  bool broken_ = false;
};

}  // namespace

bool isPng(const uint8_t* data, size_t size) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

std::string pngRefusal(const uint8_t* data, size_t size) {
  if (!isPng(data, size)) return {};
  size_t at = 8;
  bool apple = false;  // Apple's variant: a CgBI chunk first, raw deflate without a zlib header
  uint64_t limit = 0;
  bool haveHeader = false;
  std::string declared;
  auto inflater = std::unique_ptr<CountingInflater>();
  while (true) {
    // Each chunk is checked before it is stepped over, so at never passes size and this
    // subtraction cannot wrap. The smallest chunk is 12 bytes: length, type and checksum.
    if (size - at < 12) return haveHeader ? "its pixel data ends early (the file is cut short)" : "the file is cut short";
    uint32_t length = u32(data + at);
    const uint8_t* type = data + at + 4;
    const uint8_t* body = data + at + 8;
    if (length > size - at - 12) return "the file is cut short inside its chunk \"" + std::string(type, type + 4) + "\"";
    at += 12 + size_t(length);
    if (std::memcmp(type, "CgBI", 4) == 0 && !haveHeader) {
      apple = true;
      continue;
    }
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (haveHeader || length != 13) return "its header chunk is malformed";
      uint32_t w = u32(body), h = u32(body + 4);
      int depth = body[8], colourType = body[9], interlace = body[12];
      int channels = channelsOf(colourType);
      bool depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
      if (!channels || !depthOk || interlace > 1) return "its header declares an unknown pixel format";
      limit = rawSize(w, h, uint64_t(channels) * uint64_t(depth), interlace == 1);
      declared = std::to_string(w) + "x" + std::to_string(h);
      haveHeader = true;
      inflater = std::make_unique<CountingInflater>(apple);
      continue;
    }
    if (!haveHeader) return "its first chunk is not the header";
    if (std::memcmp(type, "IDAT", 4) == 0) {
      if (!inflater->feed(body, length, limit)) {
        if (inflater->broken()) return "its pixel data is not a valid compressed stream";
        return "its pixel data inflates past the " + declared + " it declares";
      }
      continue;
    }
    if (std::memcmp(type, "IEND", 4) == 0) {
      if (inflater->broken()) return "its pixel data is not a valid compressed stream";
      // feed has already refused anything above limit, so getting past this line means a finished
      // stream of exactly limit bytes.
      if (!inflater->ended() || inflater->produced() < limit) return "its pixel data ends early (the file is cut short)";
      return {};
    }
  }
}

}  // namespace engine
