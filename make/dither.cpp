#include "make/dither.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace showpic::make {
namespace {

// Rec. 709 luminance weights, which sRGB shares.
constexpr float LumaRed = 0.2126f, LumaGreen = 0.7152f, LumaBlue = 0.0722f;
// Without dithering, lightness from sRGB 128 up is white.
constexpr std::uint8_t MidGrey = 128;

float linearFromSrgb(std::uint8_t c) {
  const float v = static_cast<float>(c) / 255.0f;
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

const std::array<float, 256>& linearTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = linearFromSrgb(static_cast<std::uint8_t>(i));
    return t;
  }();
  return table;
}

float linearLuminance(const std::uint8_t* p) {
  const auto& lin = linearTable();
  return LumaRed * lin[p[0]] + LumaGreen * lin[p[1]] + LumaBlue * lin[p[2]];
}

}  // namespace

std::vector<std::uint8_t> ditherToBlackAndWhite(const RgbaImage& image, Dither dither) {
  const int w = image.width, h = image.height;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h);
  // Half way between the neighbours, clear of rounding in the luminance sum.
  const float threshold = (linearTable()[MidGrey - 1] + linearTable()[MidGrey]) / 2;

  if (dither == Dither::None) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        out[static_cast<std::size_t>(y) * w + x] = linearLuminance(&image.pixels[image.offset(x, y)]) >= threshold;
    return out;
  }

  // Floyd-Steinberg, serpentine: rows alternate direction so the error
  // does not drift to one side. Two rows of pending error, one spare
  // element at each end so the neighbours need no bounds tests.
  std::vector<float> current(static_cast<std::size_t>(w) + 2), next(static_cast<std::size_t>(w) + 2);
  for (int y = 0; y < h; ++y) {
    const bool leftToRight = y % 2 == 0;
    const int step = leftToRight ? 1 : -1;
    std::fill(next.begin(), next.end(), 0.0f);
    for (int i = 0; i < w; ++i) {
      const int x = leftToRight ? i : w - 1 - i;
      const std::size_t e = static_cast<std::size_t>(x) + 1;
      const float value = linearLuminance(&image.pixels[image.offset(x, y)]) + current[e];
      const bool white = value >= 0.5f;
      out[static_cast<std::size_t>(y) * w + x] = white;
      const float error = value - (white ? 1.0f : 0.0f);
      current[e + step] += error * (7.0f / 16);
      next[e - step] += error * (3.0f / 16);
      next[e] += error * (5.0f / 16);
      next[e + step] += error * (1.0f / 16);
    }
    std::swap(current, next);
  }
  return out;
}

}  // namespace showpic::make
