#include "make/quantise_diffusion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "make/linear_light.h"
#include "make/quantise.h"
#include "make/target.h"
#include "tests/make/fixtures.h"

namespace showpic::make {
namespace {

// A ramp from a dull blue to a warm orange along each row: every column a
// colour of its own, far more than 16, each close to its neighbours.
RgbaImage ramp(int width, int height) {
  RgbaImage image = testing::solid(width, height, {});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double t = static_cast<double>(x) / (width - 1);
      std::uint8_t* p = &image.pixels[image.offset(x, y)];
      p[0] = static_cast<std::uint8_t>(std::lround(40 + 160 * t));
      p[1] = static_cast<std::uint8_t>(std::lround(60 + 80 * t));
      p[2] = static_cast<std::uint8_t>(std::lround(120 - 30 * t));
    }
  return image;
}

// The share of the pixels that lie in bands: runs of one value along a row
// longer than `length`, over which the source's colour changes.
double shareInBands(const RgbaImage& source, const ReducedPicture& picture, int length) {
  std::size_t inBands = 0;
  for (int y = 0; y < picture.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * picture.width;
    int start = 0;
    for (int x = 1; x <= picture.width; ++x) {
      if (x < picture.width && picture.pixels[row + x] == picture.pixels[row + start]) continue;
      if (x - start > length && !(source.at(start, y) == source.at(x - 1, y))) inBands += x - start;
      start = x;
    }
  }
  return static_cast<double>(inBands) / static_cast<double>(picture.pixels.size());
}

TEST(ErrorDiffusion, LeavesNoBandsInASmoothGradientAtSixteenColours) {
  // Diffusing half of the error left 47% of this ramp in runs of more than
  // 16 pixels, seen as flat bands with edges between them; the whole error
  // tips a pixel over often enough that such runs stay near colours of the
  // palette (17%, pngquant's 15%).
  constexpr int BandLength = 16;
  constexpr double MaxShare = 0.25;
  const RgbaImage image = ramp(640, 48);
  const ReducedPicture p = reduceColours(image, customTarget(640, 48, 4), 16, Dither::FloydSteinberg);
  EXPECT_LE(shareInBands(image, p, BandLength), MaxShare);
}

TEST(ErrorDiffusion, LeavesNoBandsInASmoothGradientOnTheEga) {
  // The same ramp lies between the EGA's colours. Its 16 of the 64 chosen
  // as the colours nearest the ramp's left 12% of it in runs of more than
  // 16 pixels, as bands; chosen so that diffusion can mix the ramp from
  // them, 4%.
  constexpr int BandLength = 16;
  constexpr double MaxShare = 0.08;
  const RgbaImage image = ramp(640, 48);
  const ReducedPicture p = reduceColours(image, *findTarget("ega16"), 16, Dither::FloydSteinberg);
  EXPECT_LE(shareInBands(image, p, BandLength), MaxShare);
}

TEST(NearestColour, OfANearBlackIsBlack) {
  // Dark greys and a dark olive, each far nearer black in light than the
  // EGA's dark red or dark blue (85 in one component): Oklab's cube root
  // alone put them nearer those, and an EGA picture's dark background came
  // out red.
  const std::vector<Rgb> palette = {{0, 0, 0}, {85, 0, 0}, {0, 0, 85}, {0, 85, 0}};
  const std::vector<Rgb> dark = {{10, 22, 8}, {16, 16, 16}, {24, 20, 12}, {8, 8, 20}};
  const std::vector<std::uint8_t> pixels = nearestColours(testing::stripes(4, 1, dark, 1), palette);
  for (std::size_t i = 0; i < dark.size(); ++i) EXPECT_EQ(pixels[i], 0) << "colour " << i;
}

TEST(ErrorDiffusion, KeepsTheLightOfAnArea) {
  // A colour between two near palette colours is mixed of them so that it
  // sends its own light, which is what the eye pools; a mix whose sRGB
  // values had the colour's mean would send 4% too much for 0x60 between
  // 0x50 and 0x70 and 11% too much for 0x30 between 0x20 and 0x40. (Large
  // errors are passed on in part only, so this holds for near colours.)
  const struct {
    Rgb colour;
    std::vector<Rgb> palette;
  } cases[] = {{{0x60, 0, 0}, {{0x50, 0, 0}, {0x70, 0, 0}}},
               {{0x30, 0x30, 0x30}, {{0x20, 0x20, 0x20}, {0x40, 0x40, 0x40}}}};
  const auto& light = linearFromSrgbTable();
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.colour.r));
    const std::vector<std::uint8_t> pixels = diffuseErrors(testing::solid(120, 80, c.colour), c.palette, 0.95f);
    double sent = 0;
    for (std::uint8_t v : pixels) sent += light[c.palette[v].r];
    EXPECT_NEAR(sent / static_cast<double>(pixels.size()), light[c.colour.r], 0.015 * light[c.colour.r]);
  }
}

TEST(ErrorDiffusion, GivesEachColourOfThePaletteItself) {
  // Palette colours far apart and close together, in every order of
  // lightness: an image of them maps to each one exactly, dithered or not.
  const std::vector<Rgb> palette = {{0, 0, 0},       {255, 255, 255}, {200, 10, 10},  {10, 200, 10},  {10, 10, 200},
                                    {128, 128, 128}, {130, 128, 128}, {60, 200, 220}, {250, 240, 30}, {90, 40, 90}};
  const RgbaImage image = testing::stripes(100, 4, palette, 1);
  for (const auto& pixels : {nearestColours(image, palette), diffuseErrors(image, palette, 0.95f)})
    for (int x = 0; x < image.width; ++x)
      ASSERT_EQ(palette[pixels[static_cast<std::size_t>(x)]], image.at(x, 0)) << "at " << x;
}

}  // namespace
}  // namespace showpic::make
