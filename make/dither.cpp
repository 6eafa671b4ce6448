#include "make/dither.h"

#include "make/dither_detail.h"
#include "make/dither_grey.h"
#include "make/dither_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace showpic::make {
namespace {

// Without dithering, lightness from sRGB 128 up is white.
constexpr std::uint8_t MidGrey = 128;

constexpr int BayerSize = 8;

using BayerMatrix = std::array<std::array<int, BayerSize>, BayerSize>;

// Each doubling puts the four quarters of a matrix M at 4M, 4M+2, 4M+3 and
// 4M+1, starting from the 1x1 matrix 0.
BayerMatrix makeBayer() {
  BayerMatrix m{};
  for (int size = 1; size < BayerSize; size *= 2)
    for (int y = size - 1; y >= 0; --y)
      for (int x = size - 1; x >= 0; --x) {
        const int v = 4 * m[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        const auto at = [&](int dx, int dy) -> int& {
          return m[static_cast<std::size_t>(y + dy)][static_cast<std::size_t>(x + dx)];
        };
        at(size, 0) = v + 2;
        at(0, size) = v + 3;
        at(size, size) = v + 1;
        at(0, 0) = v;
      }
  return m;
}

int squaredDistance(Rgb a, int r, int g, int b) {
  const int dr = a.r - r, dg = a.g - g, db = a.b - b;
  return dr * dr + dg * dg + db * db;
}

// Floyd-Steinberg, serpentine: rows alternate direction so the error does
// not drift to one side. Two rows of pending error, one spare element at
// each end so the neighbours need no bounds tests.
std::vector<std::uint8_t> floydSteinberg(const std::vector<float>& light, int w, int h) {
  std::vector<std::uint8_t> out(light.size());
  std::vector<float> current(static_cast<std::size_t>(w) + 2), next(static_cast<std::size_t>(w) + 2);
  for (int y = 0; y < h; ++y) {
    const bool leftToRight = y % 2 == 0;
    const int step = leftToRight ? 1 : -1;
    std::fill(next.begin(), next.end(), 0.0f);
    for (int i = 0; i < w; ++i) {
      const int x = leftToRight ? i : w - 1 - i;
      const std::size_t at = static_cast<std::size_t>(y) * w + x, e = static_cast<std::size_t>(x) + 1;
      const float value = light[at] + current[e];
      const bool white = value >= 0.5f;
      out[at] = white;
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

}  // namespace

float bayerThreshold(int x, int y) {
  static const BayerMatrix matrix = makeBayer();
  constexpr float Levels = BayerSize * BayerSize;
  return (static_cast<float>(matrix[static_cast<std::size_t>(y % BayerSize)][static_cast<std::size_t>(x % BayerSize)]) +
          0.5f) /
         Levels;
}

std::vector<std::uint8_t> orderedDither(const RgbaImage& image, const std::vector<Rgb>& palette) {
  // The offsets span the typical distance between neighbouring palette
  // colours (the median of each colour's nearest), along the grey axis: an
  // area between two colours is spread over both, a palette colour itself
  // stays pure.
  std::vector<double> nearest;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    int best = std::numeric_limits<int>::max();
    for (std::size_t j = 0; j < palette.size(); ++j)
      if (j != i) best = std::min(best, squaredDistance(palette[i], palette[j].r, palette[j].g, palette[j].b));
    if (best != std::numeric_limits<int>::max()) nearest.push_back(std::sqrt(static_cast<double>(best)));
  }
  std::nth_element(nearest.begin(), nearest.begin() + static_cast<long>(nearest.size() / 2), nearest.end());
  const float spacing = nearest.empty() ? 0.0f : static_cast<float>(nearest[nearest.size() / 2] / std::sqrt(3.0));
  std::vector<std::uint8_t> out(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = &image.pixels[image.offset(x, y)];
      const int offset = static_cast<int>(std::lround((bayerThreshold(x, y) - 0.5f) * spacing));
      std::size_t best = 0;
      int bestDistance = std::numeric_limits<int>::max();
      for (std::size_t i = 0; i < palette.size(); ++i) {
        const int d = squaredDistance(palette[i], p[0] + offset, p[1] + offset, p[2] + offset);
        if (d < bestDistance) bestDistance = d, best = i;
      }
      out[static_cast<std::size_t>(y) * image.width + x] = static_cast<std::uint8_t>(best);
    }
  return out;
}

std::vector<std::uint8_t> ditherToBlackAndWhite(const RgbaImage& image, Dither dither) {
  const int w = image.width, h = image.height;
  const std::vector<float> light = greyKeepingColourContrast(image);
  if (dither == Dither::FloydSteinberg) {
    const std::vector<float> detailed = withLocalContrastRaised(light, w, h);
    return searchHalftone(detailed, w, h, eyeBlurOfTwoColourScreen(w, h), floydSteinberg(detailed, w, h));
  }

  std::vector<std::uint8_t> out(light.size());
  // Half way between the neighbours, clear of rounding in the grey.
  const float threshold = (linearFromSrgb(MidGrey - 1) + linearFromSrgb(MidGrey)) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * w + x;
      out[at] = light[at] >= (dither == Dither::None ? threshold : bayerThreshold(x, y));
    }
  return out;
}

}  // namespace showpic::make
