// The detail of a two-colour picture. Dots this large show a picture's
// fine structure (texture, the edge of a shape, strokes) only as a change
// in how the dots gather: with the source's local contrast kept as it is,
// the dots that diffusion and the search place for the tone spread evenly
// over faint detail and blur it away. Structure-aware halftoning (W.-M.
// Pang, Y. Qu, T.-T. Wong, D. Cohen-Or and P.-A. Heng, "Structure-aware
// halftoning", 2008) adds to the tone the structural similarity of the
// halftone and the source; the part of it that dots can change is their
// covariance with the source's local detail, and a squared-error search
// towards a grey whose local contrast is raised rewards exactly that (as
// edge-enhanced error diffusion does, R. Eschbach and K. T. Knox, 1991).
#pragma once

#include <vector>

namespace showpic::make {

// `light` (0..1, linear, rows top down, `width` x `height`) with each
// pixel's difference from the average of its surroundings, a few pixels
// across, raised in CIELAB lightness: smooth areas keep their light, edges
// and texture gain contrast.
std::vector<float> withLocalContrastRaised(const std::vector<float>& light, int width, int height);

}  // namespace showpic::make
