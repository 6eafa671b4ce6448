#include "make/linear_light.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace showpic::make {

const std::array<float, 256>& linearFromSrgbTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
      const double v = static_cast<double>(i) / 255.0;
      t[i] = static_cast<float>(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return t;
  }();
  return table;
}

namespace {

// The cube root of Oklab is infinitely steep at black, so near black it
// makes small differences of light large: a dark grey came out nearer an
// EGA's dark red or dark blue than black, and error diffusion tinted a
// night background red. Below a knee the response is a straight line
// instead, as CIELAB's is (the same knee and slope, meeting the cube root
// there). On bench/quality's photos this took ega16's median butteraugli
// from 20.8 to 11.5 and changed nothing at 256 colours.
constexpr float Knee = static_cast<float>(CielabKnee);
constexpr float Slope = static_cast<float>(CielabFootSlope) / 116.0f, Black = 16.0f / 116.0f;

// The cube root of a positive float, within two units in the last place:
// libm's cbrtf splits and rebuilds the float through frexpf and scalbnf,
// and error diffusion takes three cube roots a pixel (about 8 % of a
// 640x480 picture's make). A third of the exponent's bits is the first
// guess (within 5 %), and two Halley steps, each cubing the error, bring
// it to the float's precision.
float cubeRoot(float v) {
  // About (127 - 127 / 3) << 23: a third of the exponent, its bias kept;
  // the exact value gives the least error of the first guess.
  constexpr std::uint32_t ExponentBias = 709921077;
  float y = std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) / 3 + ExponentBias);
  for (int step = 0; step < 2; ++step) {
    const float cube = y * y * y;
    y *= (cube + 2 * v) / (2 * cube + v);
  }
  return y;
}

float response(float v) { return v < Knee ? Black + Slope * v : cubeRoot(v); }

}  // namespace

double cielabLightness(double y) { return y > CielabKnee ? 116 * std::cbrt(y) - 16 : CielabFootSlope * y; }

double lightOfCielabLightness(double lightness) {
  if (lightness <= CielabKnee * CielabFootSlope) return lightness / CielabFootSlope;
  const double root = (lightness + 16) / 116;
  return root * root * root;
}

// Ottosson's matrices: linear sRGB to cone responses, their response, to
// Oklab.
Oklab oklabFromLinear(float r, float g, float b) {
  const float l = response(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
  const float m = response(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
  const float s = response(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

Oklab oklabFromSrgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const auto& lin = linearFromSrgbTable();
  return oklabFromLinear(lin[r], lin[g], lin[b]);
}

}  // namespace showpic::make
