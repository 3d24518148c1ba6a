// The size a picture's header claims, read before anything is decoded, so
// that a size can be refused before memory is taken for it.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// False when it is not a picture.
bool pictureHeaderSize(const std::vector<uint8_t>& bytes, int* width, int* height);

}  // namespace engine
