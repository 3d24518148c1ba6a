// Pictures that arrive over the network. Their header is checked before
// anything is decoded: a downloaded picture may claim at most
// kMaxDownloadedPictureSide pixels a side (a hostile header claiming 100000 x
// 100000 would otherwise ask for tens of gigabytes).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/picture_header.h"
#include "engine/render/texture.h"

namespace engine {

inline constexpr int kMaxDownloadedPictureSide = 2048;

// The decoded picture, or nullptr when it is not a picture or is larger than
// maxSide a side (logged, naming `name`, usually the address).
std::shared_ptr<Texture> decodeDownloadedPicture(const std::vector<uint8_t>& bytes, const std::string& name,
                                                 int maxSide = kMaxDownloadedPictureSide);

}  // namespace engine
