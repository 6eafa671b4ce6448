// The grey a two-colour picture is made from. Luminance alone turns parts
// of an image that differ in hue but not in brightness (a red flower on
// green leaves, a purple-to-orange abstract) into one flat grey; this grey
// keeps such colour contrast as a difference in lightness.
#pragma once

#include <cstdint>
#include <vector>

#include "make/image.h"

namespace showpic::make {

// The light (0..1, linear) of sRGB component value c.
float linearFromSrgb(std::uint8_t c);

// One value a pixel, rows top down: the light (0..1, linear) the pixel's
// grey sends. It is the pixel's luminance where the image's colours differ
// only in brightness (neutral pixels, black and white bars among them, keep
// exactly their luminance); where colours differ in hue, lightness follows
// their projection onto the image's predominant chromatic axis, with a
// weight chosen so that differences of grey between pairs of pixels come
// as close as they can to the pairs' colour differences (in Oklab).
std::vector<float> greyKeepingColourContrast(const RgbaImage& image);

}  // namespace showpic::make
