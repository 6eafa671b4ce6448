// Mapping true-colour pixels to the colours of a palette: the nearest
// colour as a person sees it, and error diffusion that keeps the light of
// every area.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "make/image.h"

namespace showpic::make {

// Each pixel's nearest palette colour in Oklab (a perceptually uniform
// colour space): no dithering.
std::vector<std::uint8_t> nearestColours(const RgbaImage& image, const std::vector<Rgb>& palette);

// Floyd-Steinberg error diffusion on a serpentine scan (rows alternate
// direction, so the error does not drift to one side), passing on `share`
// of each pixel's error (less of a large one, a little more of it for a
// palette of 16 colours or fewer). The error is that of the
// light sent, so a dithered area sends the light of its source, as the
// eye, which pools light, sees it; each pixel takes the colour nearest in
// Oklab to the light it should send. Pixels of exactly the colour `kept`,
// when given (the background of bars and transparent areas), take palette
// entry `kept->entry` undithered, passing no error on and taking none, so
// those areas are one even colour.
struct KeptColour {
  Rgb colour;
  std::uint8_t entry = 0;
};
std::vector<std::uint8_t> diffuseErrors(const RgbaImage& image, const std::vector<Rgb>& palette, float share,
                                        std::optional<KeptColour> kept = std::nullopt);

}  // namespace showpic::make
