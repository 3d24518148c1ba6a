// A JPEG's structure measured against the size its header declares, before
// stb_image sees it. stb decodes whatever the header claims: a few hundred
// bytes declaring 4096x4096 decode, as zeros, into the full picture (the
// pixel buffers, and for a progressive file a coefficient buffer of two bytes
// a sample, all taken first); a file cut short is decoded whole before it is
// refused; and each of a progressive file's scans walks every block again,
// so ten thousand tiny scans are ten thousand passes. Worse, a scan naming a
// Huffman table the file never defines is decoded with whatever memory that
// table holds: reads far out of bounds. Walking the markers here reads the
// file once and allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// A progressive file of libjpeg's standard script has 10 scans; encoders that
// tune their scans stay well under this.
inline constexpr int kMaxJpegScans = 64;

// True when the bytes start as a JPEG does.
bool isJpeg(const uint8_t* data, size_t size);

// Why a JPEG is refused ("its data ends early (the file is cut short)", "it
// has more than 64 scans", "its data is too short for the 4096x4096 it
// declares", "its image data uses a Huffman table the file does not
// define"), or empty when it is within bounds or is not a JPEG at all.
std::string jpegRefusal(const uint8_t* data, size_t size);

}  // namespace engine
