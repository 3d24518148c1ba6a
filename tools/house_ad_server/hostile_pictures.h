// Pictures that are cheap to send and ruinous to decode without bounds: a
// PNG whose data inflates far past the size it declares, JPEGs that declare
// a large picture with almost no data, that are cut short, or that have
// thousands of scans, and bytes that are no picture at all. The server hands
// them out under "/hostile/<name>"; the client's benchmarks fetch them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace house_ad {

// A width x height 8-bit RGBA PNG whose one IDAT chunk inflates to
// `inflatedBytes` zeros (1x1 and 1 GiB: a file of about 1 MiB).
std::vector<uint8_t> pngBomb(uint32_t width, uint32_t height, uint64_t inflatedBytes);

// A flat grey JPEG: each Huffman table holds one 1-bit code, so every block
// costs a zero bit per scan. A progressive one has `scans` scans (the DC,
// then AC scans); `dataBytes`, when set, replaces each scan's data size.
std::vector<uint8_t> flatJpeg(int width, int height, int components, bool progressive, int scans = 1,
                              size_t dataBytes = 0);

// The hostile pictures by name, empty for another name; made once, then kept:
//   bomb.png     1x1, its data inflates to 1 GiB
//   huge.jpg     2048x2048 in 300 bytes of data
//   scans.jpg    2048x2048, progressive, 5000 scans
//   cut.jpg      a 2048x2048 file cut in half
//   garbage.png  a megabyte of noise
//   scans64.jpg  2048x2048, progressive, 64 scans: the most that is decoded
const std::vector<uint8_t>& hostilePicture(const std::string& name);
const std::vector<std::string>& hostilePictureNames();

}  // namespace house_ad
