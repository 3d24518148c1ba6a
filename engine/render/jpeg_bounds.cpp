#include "engine/render/jpeg_bounds.h"

#include <algorithm>

namespace engine {
namespace {

constexpr uint8_t kEoi = 0xD9, kSos = 0xDA, kDht = 0xC4, kProgressive = 0xC2;

uint32_t u16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }

// Frame headers of every coding process (DHT, JPG and DAC share the range).
bool isFrameHeader(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers without a length: TEM, the restart markers, SOI, EOI.
bool isStandalone(uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9); }

// 8x8 blocks of all components, without the padding of interleaved MCUs.
uint64_t blocksOf(const uint8_t* frame, uint32_t length) {
  const uint32_t height = u16(frame + 1), width = u16(frame + 3), components = frame[5];
  if (length < 6 + 3 * components) return 0;
  uint32_t hMax = 1, vMax = 1;
  for (uint32_t c = 0; c < components; ++c) {
    hMax = std::max<uint32_t>(hMax, frame[7 + 3 * c] >> 4);
    vMax = std::max<uint32_t>(vMax, frame[7 + 3 * c] & 15);
  }
  uint64_t blocks = 0;
  for (uint32_t c = 0; c < components; ++c) {
    const uint64_t h = frame[7 + 3 * c] >> 4, v = frame[7 + 3 * c] & 15;
    const uint64_t w = (uint64_t(width) * h + hMax - 1) / hMax, ht = (uint64_t(height) * v + vMax - 1) / vMax;
    blocks += ((w + 7) / 8) * ((ht + 7) / 8);
  }
  return blocks;
}

// Marks the Huffman tables a DHT segment defines: bit n of dc or ac for id n.
void noteTables(const uint8_t* body, size_t length, unsigned& dc, unsigned& ac) {
  size_t at = 0;
  while (at + 17 <= length) {
    const uint8_t kind = body[at] >> 4, id = body[at] & 15;
    size_t symbols = 0;
    for (size_t i = 1; i <= 16; ++i) symbols += body[at + i];
    if (kind <= 1 && id <= 3) (kind ? ac : dc) |= 1u << id;
    at += 17 + symbols;
  }
}

// True when every table the scan decodes with was defined before it: stb
// decodes with whatever memory an undefined table holds.
bool scanTablesDefined(const uint8_t* body, size_t length, bool progressive, unsigned dc, unsigned ac) {
  const size_t components = length > 0 ? body[0] : 0;
  if (length < 4 + 2 * components) return true;  // stb refuses the header itself
  const uint8_t spectralStart = body[1 + 2 * components], approximationHigh = body[3 + 2 * components] >> 4;
  const bool needsDc = !progressive || (spectralStart == 0 && approximationHigh == 0);
  const bool needsAc = !progressive || spectralStart > 0;
  for (size_t c = 0; c < components; ++c) {
    const unsigned dcId = body[2 + 2 * c] >> 4, acId = body[2 + 2 * c] & 15;
    if (needsDc && (dcId > 3 || !(dc & (1u << dcId)))) return false;
    if (needsAc && (acId > 3 || !(ac & (1u << acId)))) return false;
  }
  return true;
}

}  // namespace

bool isJpeg(const uint8_t* data, size_t size) { return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF; }

std::string jpegRefusal(const uint8_t* data, size_t size) {
  if (!isJpeg(data, size)) return {};
  static const std::string kCutShort = "its data ends early (the file is cut short)";
  size_t at = 2;
  const uint8_t* frame = nullptr;
  uint32_t frameLength = 0;
  bool progressive = false;
  unsigned dcTables = 0, acTables = 0;
  int scans = 0;
  uint64_t entropyBytes = 0;
  while (true) {
    if (at >= size) return kCutShort;
    if (data[at] != 0xFF) return "it is not a well-formed JPEG (a stray byte at " + std::to_string(at) + ")";
    while (at < size && data[at] == 0xFF) ++at;  // fill bytes before a marker
    if (at >= size) return kCutShort;
    const uint8_t marker = data[at++];
    if (marker == kEoi) break;
    if (isStandalone(marker)) continue;
    if (size - at < 2) return kCutShort;
    const uint32_t length = u16(data + at);
    if (length < 2) return "it is not a well-formed JPEG (a segment of length " + std::to_string(length) + ")";
    if (length > size - at) return kCutShort;
    const uint8_t* body = data + at + 2;
    at += length;
    if (isFrameHeader(marker)) {
      if (frame) return "it has two frame headers";
      if (length < 8) return "its frame header is malformed";
      frame = body;
      frameLength = length - 2;
      progressive = marker == kProgressive;
      continue;
    }
    if (marker == kDht) noteTables(body, length - 2, dcTables, acTables);
    if (marker != kSos) continue;
    if (!frame) return "its image data comes before its frame header";
    if (!scanTablesDefined(body, length - 2, progressive, dcTables, acTables))
      return "its image data uses a Huffman table the file does not define";
    if (++scans > kMaxJpegScans) return "it has more than " + std::to_string(kMaxJpegScans) + " scans";
    // The entropy-coded data runs to the next marker: a 0xFF that is neither
    // a stuffed zero nor a restart marker.
    const size_t start = at;
    while (at < size) {
      if (data[at] != 0xFF) {
        ++at;
      } else if (at + 1 < size && (data[at + 1] == 0x00 || (data[at + 1] >= 0xD0 && data[at + 1] <= 0xD7))) {
        at += 2;
      } else if (at + 1 < size && data[at + 1] == 0xFF) {
        ++at;  // a fill byte: the marker follows
      } else {
        break;
      }
    }
    if (at + 1 >= size) return kCutShort;
    entropyBytes += at - start;
  }
  if (!frame || scans == 0) return "it has no image data";
  // Whatever the coding, each block of each component costs at least one bit
  // (its DC code); less data than that is zeros the decoder would make up.
  const uint64_t blocks = blocksOf(frame, frameLength);
  if (entropyBytes * 8 < blocks) {
    return "its data is too short for the " + std::to_string(u16(frame + 3)) + "x" + std::to_string(u16(frame + 1)) +
           " it declares (" + std::to_string(entropyBytes) + " bytes of image data)";
  }
  return {};
}

}  // namespace engine
