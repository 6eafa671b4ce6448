// sRGB components, the light they stand for, and Oklab, the colour space
// in which distances are as a person sees them.
#pragma once

#include <array>
#include <cstdint>

namespace showpic::make {

// The linear light (0..1) of each 8-bit sRGB component value.
const std::array<float, 256>& linearFromSrgbTable();

// Oklab (lightness 0..1, and two opponent colour axes) from linear sRGB.
struct Oklab {
  float l = 0, a = 0, b = 0;
};
Oklab oklabFromLinear(float r, float g, float b);
Oklab oklabFromSrgb(std::uint8_t r, std::uint8_t g, std::uint8_t b);
float squaredDistance(Oklab x, Oklab y);

}  // namespace showpic::make
