// Pictures the server hands out: the sample campaigns' art, drawn here in
// code, and the hostile header of a PNG that claims 100000 x 100000 pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace house_ad {

// A drawn PNG: a gradient with rings, in the colours of `style` (0, 1 or 2).
std::vector<uint8_t> drawSamplePng(int width, int height, int style);

// A PNG whose header claims width x height pixels, with a few bytes of
// nonsense image data: cheap to send, ruinous to decode without a size check.
std::vector<uint8_t> hugePngHeader(uint32_t width = 100000, uint32_t height = 100000);

}  // namespace house_ad
