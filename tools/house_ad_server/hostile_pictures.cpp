/*
 * Builds PNG and JPEG files byte by byte, so that a small file can declare or unpack to far more
 * than its size suggests. Small writers append bytes, big-endian numbers and checksummed chunks to
 * a growing vector; pngBomb and flatJpeg assemble whole files from them. hostilePicture maps a
 * name to fixed arguments, builds the file on first use and keeps it for later calls.
 */
#include "tools/house_ad_server/hostile_pictures.h"

#include <zlib.h>

#include <initializer_list>
#include <map>
#include <mutex>

namespace house_ad {
namespace {

// Takes ints so that callers can pass shifted and masked values without casts; the low 8 bits of
// each are stored.
void put(std::vector<uint8_t>& out, std::initializer_list<int> bytes) {
  for (int b : bytes) out.push_back(static_cast<uint8_t>(b));
}

// Most significant byte first, as PNG fields and the zlib checksum require: 2048 becomes 00 00 08
// 00.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length field counts the data alone, while the CRC covers the type and the data. That is why
// the start is noted after the length has been written.
void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  putU32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putU32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A zlib stream of `total` zeros without a buffer of that size: one MiB
// compressed up to a full flush (which makes it stand alone), repeated.
std::vector<uint8_t> zlibZeros(uint64_t total) {
  constexpr uint64_t kPiece = 1u << 20;
  std::vector<uint8_t> zeros(kPiece, 0), piece(compressBound(kPiece));
  z_stream z{};
  // Negative window bits give raw deflate with no header or trailer, so that copies of the piece
  // can be joined inside a single zlib wrapper.
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  z.next_in = zeros.data();
  z.avail_in = static_cast<uInt>(kPiece);
  z.next_out = piece.data();
  z.avail_out = static_cast<uInt>(piece.size());
  // The flush also ends on a byte boundary, without which the copies could not simply be laid end
  // to end.
  deflate(&z, Z_FULL_FLUSH);
  piece.resize(piece.size() - z.avail_out);
  deflateEnd(&z);

  std::vector<uint8_t> out = {0x78, 0xDA};
  // Only whole pieces are written: a total of 2.5 MiB gives 2 MiB. The checksum below is computed
  // from the same rounded size.
  for (uint64_t done = 0; done + kPiece <= total; done += kPiece) out.insert(out.end(), piece.begin(), piece.end());
  put(out, {0x01, 0x00, 0x00, 0xFF, 0xFF});  // the last block: stored, empty
  // Adler-32 of zeros: the byte sum stays 1, the second sum counts the bytes.
  const uint64_t whole = total / kPiece * kPiece;
  // For one MiB, 1048576 mod 65521 is 240, so the trailer is 00 F0 00 01.
  putU32(out, static_cast<uint32_t>(((whole % 65521) << 16) | 1));
  return out;
}

}  // namespace

// Width and height go into the header only and do not limit the data. A 1x1 RGBA picture needs 5
// bytes, a filter byte and one pixel, whatever the stream inflates to.
std::vector<uint8_t> pngBomb(uint32_t width, uint32_t height, uint64_t inflatedBytes) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  putU32(header, width);
  putU32(header, height);
  put(header, {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  putChunk(out, "IHDR", header);
  putChunk(out, "IDAT", zlibZeros(inflatedBytes));
  putChunk(out, "IEND", {});
  return out;
}

std::vector<uint8_t> flatJpeg(int width, int height, int components, bool progressive, int scans, size_t dataBytes) {
  std::vector<uint8_t> out = {0xFF, 0xD8};
  auto segment = [&](int marker, const std::vector<uint8_t>& body) {
    // A JPEG segment length includes its own two bytes but not the marker, so the 65-byte
    // quantization table is announced as 67.
    const int length = static_cast<int>(body.size()) + 2;
    put(out, {0xFF, marker, length >> 8, length & 255});
    out.insert(out.end(), body.begin(), body.end());
  };
  std::vector<uint8_t> quant(65, 1);
  quant[0] = 0;
  segment(0xDB, quant);
  std::vector<uint8_t> frame;
  put(frame, {8, height >> 8, height & 255, width >> 8, width & 255, components});
  for (int c = 0; c < components; ++c) put(frame, {c + 1, 0x11, 0});
  segment(progressive ? 0xC2 : 0xC0, frame);
  // The high half of this byte picks DC (0) or AC (1), the low half table number 0. Symbol 0 means
  // no change for DC and end of block for AC, which is what makes the picture flat.
  for (int tableClass : {0x00, 0x10}) {
    std::vector<uint8_t> table(18, 0);
    table[0] = static_cast<uint8_t>(tableClass);
    table[1] = 1;  // one code of one bit; its symbol (the 18th byte) is 0
    segment(0xC4, table);
  }
  // Rounds partial blocks up; 2048x2048 gives 256 x 256 = 65536 blocks per component.
  const size_t blocks = size_t((width + 7) / 8) * size_t((height + 7) / 8);
  auto scan = [&](const std::vector<uint8_t>& header, size_t bits) {
    segment(0xDA, header);
    // Zero bytes need no stuffing, which JPEG demands only after 0xFF.
    out.insert(out.end(), dataBytes ? dataBytes : (bits + 7) / 8, 0);
  };
  std::vector<uint8_t> all = {static_cast<uint8_t>(components)};
  for (int c = 0; c < components; ++c) put(all, {c + 1, 0x00});
  if (!progressive) {
    put(all, {0, 63, 0});
    // Two bits per block, one for DC and one for end of block: 65536 x 3 x 2 bits are 49152 bytes.
    scan(all, blocks * size_t(components) * 2);
  } else {
    put(all, {0, 0, 0});
    scan(all, blocks * size_t(components));
    // Starts at 1 because the DC scan already counts as one, so 64 scans mean 63 AC scans.
    // Progressive AC scans carry a single component, hence the cycle 2, 3, 1 for three components.
    for (int s = 1; s < scans; ++s) {
      std::vector<uint8_t> ac;
      put(ac, {1, s % components + 1, 0x00, 1, 63, 0});
      scan(ac, blocks);
    }
  }
  put(out, {0xFF, 0xD9});
  return out;
}

const std::vector<std::string>& hostilePictureNames() {
  static const std::vector<std::string> names = {"bomb.png", "huge.jpg", "scans.jpg", "cut.jpg", "garbage.png",
                                                 "scans64.jpg"};
  return names;
}

const std::vector<uint8_t>& hostilePicture(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, std::vector<uint8_t>> made;
  // Held while the picture is built, so simultaneous first requests build it once. The returned
  // reference stays valid because map entries do not move and none is erased.
  std::lock_guard lock(mutex);
  auto it = made.find(name);
  if (it != made.end()) return it->second;
  std::vector<uint8_t> bytes;
  if (name == "bomb.png") {
    bytes = pngBomb(1, 1, uint64_t(1) << 30);
  } else if (name == "huge.jpg") {
    bytes = flatJpeg(2048, 2048, 3, false, 1, 300);
  } else if (name == "scans.jpg") {
    bytes = flatJpeg(2048, 2048, 3, true, 5000, 16);
  } else if (name == "scans64.jpg") {
    bytes = flatJpeg(2048, 2048, 3, true, 64);
  } else if (name == "cut.jpg") {
    bytes = flatJpeg(2048, 2048, 3, false);
    // Cuts into the scan data, so the end marker is lost too.
    bytes.resize(bytes.size() / 2);
  } else if (name == "garbage.png") {
    // The state must not start at zero, since xorshift would then produce nothing but zeros.
    uint32_t x = 2463534242u;  // xorshift: the same megabyte every time
    bytes.resize(1u << 20);
    for (uint8_t& b : bytes) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      b = static_cast<uint8_t>(x);
    }
  }
  return made.emplace(name, std::move(bytes)).first->second;
}

}  // namespace house_ad
