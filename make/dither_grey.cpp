#include "make/dither_grey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "make/linear_light.h"

namespace showpic::make {
namespace {

// Rec. 709 luminance weights, which sRGB shares.
constexpr float LumaRed = 0.2126f, LumaGreen = 0.7152f, LumaBlue = 0.0722f;

// Pairs of pixels whose colour and grey differences are compared: half of
// them neighbours (within NeighbourReach pixels: texture, edges), half
// anywhere in the image (the parts of the picture against each other).
constexpr std::size_t Pairs = 1 << 16;
constexpr int NeighbourReach = 4;
// The weights of the chromatic axis tried: from none (plain luminance) up
// to half again the colour difference: first in steps of CoarseStep, then
// in steps of FineStep about the best of those.
constexpr float MaxWeight = 1.5f, CoarseStep = 1.0f / 8, FineStep = 1.0f / 32;

struct Pixel {
  float lightness;  // the cube root of luminance: Oklab's lightness of a grey
  float a, b;       // Oklab's chromatic axes
};

// Oklab's chromatic axes, with the cube root of luminance in place of its
// lightness.
Pixel pixelFrom(const std::uint8_t* p) {
  const float r = linearFromSrgb(p[0]), g = linearFromSrgb(p[1]), b = linearFromSrgb(p[2]);
  const Oklab colour = oklabFromLinear(r, g, b);
  return {std::cbrt(LumaRed * r + LumaGreen * g + LumaBlue * b), colour.a, colour.b};
}

// A small fixed-seed generator (SplitMix64): the same image always gives
// the same picture, on every platform.
struct Random {
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
};

struct Pair {
  Pixel p, q;
  float colour;  // their difference: the Euclidean distance in Oklab
  float lightness() const { return p.lightness - q.lightness; }
  float a() const { return p.a - q.a; }
  float b() const { return p.b - q.b; }
};

std::vector<Pair> samplePairs(const std::vector<Pixel>& pixels, int width, int height) {
  Random random;
  std::vector<Pair> pairs;
  pairs.reserve(Pairs);
  for (std::size_t i = 0; i < Pairs; ++i) {
    const int x = random.below(width), y = random.below(height);
    int u = random.below(width), v = random.below(height);
    if (i % 2 == 0) {
      u = std::clamp(x + random.below(2 * NeighbourReach + 1) - NeighbourReach, 0, width - 1);
      v = std::clamp(y + random.below(2 * NeighbourReach + 1) - NeighbourReach, 0, height - 1);
    }
    Pair pair{pixels[static_cast<std::size_t>(y) * width + x], pixels[static_cast<std::size_t>(v) * width + u], 0};
    pair.colour = std::hypot(pair.lightness(), pair.a(), pair.b());
    pairs.push_back(pair);
  }
  return pairs;
}

// The direction in the chromatic plane along which the pairs' colour
// differences that lightness misses are largest: the principal axis of
// their chromatic differences, each weighted by the contrast lightness
// loses. Oriented so that it agrees with lightness where both differ, and
// towards warm colours (red, yellow) where lightness says nothing.
std::array<float, 2> chromaticAxis(const std::vector<Pair>& pairs) {
  double aa = 0, ab = 0, bb = 0;
  for (const Pair& d : pairs) {
    const double w = d.colour - std::abs(d.lightness());
    aa += w * d.a() * d.a(), ab += w * d.a() * d.b(), bb += w * d.b() * d.b();
  }
  // The larger eigenvector of [[aa, ab], [ab, bb]].
  const double angle = 0.5 * std::atan2(2 * ab, aa - bb);
  std::array<float, 2> axis{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
  double agreement = 0;
  for (const Pair& d : pairs) agreement += d.lightness() * (axis[0] * d.a() + axis[1] * d.b());
  if (agreement < 0 || (agreement == 0 && axis[0] + axis[1] < 0)) axis = {-axis[0], -axis[1]};
  return axis;
}

// The lightness of a pixel's grey: its own, moved along the chromatic axis
// by `weight`. A move of m towards white, where the room left is r, goes
// m r / (r + m): as far as m while m is small against r, never as far as
// white itself, so saturated colours near white (or black) keep their
// differences instead of all clipping to one.
float greyLightness(const Pixel& p, std::array<float, 2> axis, float weight) {
  const float move = weight * (axis[0] * p.a + axis[1] * p.b);
  const float room = move > 0 ? 1 - p.lightness : p.lightness;
  const float size = std::abs(move);
  if (size == 0 || room <= 0) return p.lightness;
  return p.lightness + std::copysign(size * room / (room + size), move);
}

// How far the pairs' grey differences are from their colour differences
// with the axis at this weight: the sum of the squared shortfalls.
double shortfall(const std::vector<Pair>& pairs, std::array<float, 2> axis, float weight) {
  double sum = 0;
  for (const Pair& d : pairs) {
    const double e = std::abs(greyLightness(d.p, axis, weight) - greyLightness(d.q, axis, weight)) - d.colour;
    sum += e * e;
  }
  return sum;
}

// The weight of the chromatic axis whose grey differences come nearest to
// the colour differences, in the least-squares sense; 0 (luminance alone)
// unless another does strictly better.
float axisWeight(const std::vector<Pair>& pairs, std::array<float, 2> axis) {
  float best = 0;
  double least = shortfall(pairs, axis, 0);
  const auto tryWeight = [&](float k) {
    if (k <= 0 || k > MaxWeight) return;
    if (const double e = shortfall(pairs, axis, k); e < least) best = k, least = e;
  };
  for (float k = CoarseStep; k <= MaxWeight; k += CoarseStep) tryWeight(k);
  const float coarse = best;
  for (float k = coarse - CoarseStep + FineStep; k < coarse + CoarseStep; k += FineStep) tryWeight(k);
  return best;
}

}  // namespace

float linearFromSrgb(std::uint8_t c) { return linearFromSrgbTable()[c]; }

std::vector<float> greyKeepingColourContrast(const RgbaImage& image) {
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  std::vector<Pixel> pixels(count);
  for (std::size_t i = 0; i < count; ++i) pixels[i] = pixelFrom(&image.pixels[i * RgbaImage::Channels]);
  std::vector<float> light(count);
  if (count == 0) return light;
  const std::vector<Pair> pairs = samplePairs(pixels, image.width, image.height);
  const std::array<float, 2> axis = chromaticAxis(pairs);
  const float weight = axisWeight(pairs, axis);
  for (std::size_t i = 0; i < count; ++i) {
    const float lightness = greyLightness(pixels[i], axis, weight);
    light[i] = lightness * lightness * lightness;
  }
  return light;
}

}  // namespace showpic::make
