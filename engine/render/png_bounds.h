// A PNG's compressed pixels measured against the size its header declares,
// before stb_image sees them: stb inflates every IDAT byte into memory before
// it compares, so a small file declaring 1x1 whose data inflates to a gigabyte
// of zeros would take a gigabyte. Inflating here into a small scratch buffer,
// counting, costs one extra inflate and no memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// True when the bytes start with the PNG signature.
bool isPng(const uint8_t* data, size_t size);

// Why a PNG is refused ("its pixel data inflates past ..."), or empty when the
// bytes are within bounds or are not a PNG at all (other formats go to stb).
std::string pngRefusal(const uint8_t* data, size_t size);

}  // namespace engine
