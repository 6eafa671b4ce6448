// Choosing the colours of a 16-colour EGA picture: the EGA shows 16 of its
// 64 colours at once, so the palette is a choice among those 64.
#pragma once

#include <cstdint>
#include <vector>

#include "make/image.h"

namespace showpic::make {

// EGA colour values are 6 bits: rgbRGB, a secondary and a primary bit for
// each component.
inline constexpr int EgaColourValues = 64;

// The EGA colour values (0..63) of at most `count` colours
// that together come closest to the image: the sum over its pixels of the
// squared distance in Oklab (as a person sees colours) to the nearest
// chosen colour is made small by a greedy
// choice followed by single swaps until no swap helps. Fewer colours come
// back when fewer reach the image.
std::vector<std::uint8_t> chooseEgaColours(const RgbaImage& image, int count);

}  // namespace showpic::make
