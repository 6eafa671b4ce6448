// Two-colour pictures: the adapter shows pixel value 0 as black and 1 as
// white, so a one-bit picture is the image's lightness, thresholded or
// dithered.
#pragma once

#include <cstdint>
#include <vector>

#include "make/image.h"
#include "make/quantise.h"

namespace showpic::make {

// One byte a pixel, 0 or 1, from the grey of dither_grey.h (colour
// contrast kept as lightness). Floyd-Steinberg error diffusion places the
// dots, serpentine, and the search of dither_search.h moves them to where
// the eye wants them, both towards that grey with its fine detail raised
// (dither_detail.h); the ordered matrix thresholds the grey as it is. Both
// work in linear light, so a dithered area sends as much light as its
// source would; without dithering a pixel is white when its lightness is
// at least half way. (How bright that looks on a screen of these adapters
// is a matter of tone: see DefaultMonochromeGamma.)
std::vector<std::uint8_t> ditherToBlackAndWhite(const RgbaImage& image, Dither dither);

// The threshold of the 8x8 Bayer matrix at (x, y), in (0, 1): 64 levels
// spread so that every level's dots are as far apart as they can be.
float bayerThreshold(int x, int y);

// Each pixel, offset by the matrix's threshold at its place times the
// palette's spacing, mapped to the nearest palette colour.
std::vector<std::uint8_t> orderedDither(const RgbaImage& image, const std::vector<Rgb>& palette);

}  // namespace showpic::make
