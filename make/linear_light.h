// sRGB components, the light they stand for, CIELAB's lightness, and
// Oklab, the colour space in which distances are as a person sees them.
#pragma once

#include <array>
#include <cstdint>

namespace showpic::make {

// The linear light (0..1) of each 8-bit sRGB component value.
const std::array<float, 256>& linearFromSrgbTable();

// CIELAB's lightness curve: a cube root of the light above a knee, a
// straight foot below it that meets the cube root there.
inline constexpr double CielabKnee = 216.0 / 24389, CielabFootSlope = 24389.0 / 27;
// CIELAB lightness L* (0..100) of light y (0..1, white 1), and back.
double cielabLightness(double y);
double lightOfCielabLightness(double lightness);

// Oklab (a lightness and two opponent colour axes) from linear sRGB, with
// a straight toe near black (linear_light.cpp): lightness runs from 0.14
// for black to 1 for white.
struct Oklab {
  float l = 0, a = 0, b = 0;
};
Oklab oklabFromLinear(float r, float g, float b);
Oklab oklabFromSrgb(std::uint8_t r, std::uint8_t g, std::uint8_t b);
inline float squaredDistance(Oklab x, Oklab y) {
  const float dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

}  // namespace showpic::make
