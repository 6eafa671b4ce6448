// Choosing a few colours among candidates: for error diffusion to mix, or
// for each pixel to take its nearest.
#pragma once

#include <cstdint>
#include <vector>

#include "make/image.h"

namespace showpic::make {

// How the pixels will take the colours chosen: mixed of them (error
// diffusion, an ordered dither), or each its nearest.
enum class Shown { Mixed, Nearest };

// The indices into `candidates` (the first 64 are used) of at most
// `count` (up to 16) of them that together show the image best: the sum
// over its pixels of the squared distance in Oklab (as a person sees
// colours) to the nearest chosen colour or, Mixed, the nearest mix of two
// chosen colours, the mix's dot noise included, is made small by a greedy
// choice followed by single swaps until no swap helps. Fewer come back
// when more would not help.
std::vector<std::uint8_t> chooseColours(const RgbaImage& image, const std::vector<Rgb>& candidates, int count,
                                        Shown shown);

}  // namespace showpic::make
