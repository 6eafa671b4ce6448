// Choosing the colours of a 16-colour EGA picture: the EGA shows 16 of its
// 64 colours at once, so the palette is a choice among those 64.
#pragma once

#include <cstdint>
#include <vector>

#include "make/image.h"
#include "make/quantise_mixing.h"

namespace showpic::make {

// EGA colour values are 6 bits: rgbRGB, a secondary and a primary bit for
// each component.
inline constexpr int EgaColourValues = 64;

// The EGA colour values (0..63) of at most `count` (up to 16) colours
// that together show the image best, shown as `shown` says
// (quantise_mixing.h). An image of at most `count` colours gets the
// nearest EGA colour of each, in Oklab.
std::vector<std::uint8_t> chooseEgaColours(const RgbaImage& image, int count, Shown shown);

}  // namespace showpic::make
