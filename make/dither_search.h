// Black and white pixels placed where the eye wants them: direct binary
// search (M. Analoui and J. P. Allebach, "Model-based halftoning using
// direct binary search", 1992; D. J. Lieberman and J. P. Allebach, "A dual
// interpretation for direct binary search and its implications for tone
// reproduction and texture quality", 2000).
//
// A picture of two colours is seen through the eye's blur: what a person
// sees is the light of the pixels spread by a Gaussian some two minutes of
// arc wide. The search starts from an error-diffused halftone and swaps a
// white pixel with a black neighbour wherever that brings the blurred
// picture nearer to the blurred image. Swaps move dots and never add or
// remove one, and only within blocks of 8 columns by 4 rows, so every
// block keeps the light the diffusion gave it (searches that flip single
// pixels or move dots freely empty the shadows: with a blur this narrow a
// sparse dot costs more than it gives). What moves is the dots' place:
// along edges and texture, and away from their neighbours. The blur is
// the same in every direction on the screen, so on the tall pixels of
// 640x200 and 720x348 it spans fewer rows than columns, and dots are
// placed as the eye sees the screen, not as rows and columns count.
#pragma once

#include <cstdint>
#include <vector>

#include "make/eye_model.h"

namespace showpic::make {

// The blur of a person's eye looking from a normal distance at the 4:3
// monitor that shows a two-colour picture of this size: the CGA's 640x200
// screen when the picture fits it, the Hercules card's 720x348 otherwise.
EyeBlur eyeBlurOfTwoColourScreen(int width, int height);

// `light` holds one value a pixel (0..1, linear light), rows top down;
// `start` a halftone of it (one byte a pixel, 1 for white), which the
// search improves and returns with the same pixels white in number.
std::vector<std::uint8_t> searchHalftone(const std::vector<float>& light, int width, int height, EyeBlur blur,
                                         std::vector<std::uint8_t> start);

}  // namespace showpic::make
