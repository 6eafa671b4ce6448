// Two-colour pictures: the adapter shows pixel value 0 as black and 1 as
// white, so a one-bit picture is the image's lightness, thresholded or
// dithered.
#pragma once

#include <cstdint>
#include <vector>

#include "make/image.h"
#include "make/quantise.h"

namespace showpic::make {

// One byte a pixel, 0 or 1. Error diffusion works in linear light, so a
// dithered area has the brightness of its source on the screen; without
// dithering a pixel is white when its lightness is at least half way.
std::vector<std::uint8_t> ditherToBlackAndWhite(const RgbaImage& image, Dither dither);

}  // namespace showpic::make
