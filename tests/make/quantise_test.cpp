#include "make/quantise.h"

#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "display/screen.h"
#include "format/codec.h"
#include "make/dither.h"
#include "make/ega_palette.h"
#include "make/error.h"
#include "tests/make/fixtures.h"

namespace showpic::make {
namespace {

using testing::gradient;
using testing::noise;
using testing::solid;
using testing::stripes;

struct Space {
  const char* name;
  Target target;
};

std::vector<Space> colourTargets() {
  return {{"vga256", customTarget(64, 40, 8)},
          {"vga16", customTarget(64, 48, 4)},
          {"ega16", customTarget(640, 350, 4)},
          {"2 bits", customTarget(40, 30, 2)},
          {"3 bits EGA", customTarget(640, 350, 3)}};
}

Rgb shownBy(const Target& t, Rgb stored) {
  return t.colours == ColourSpace::Ega ? display::rgbFromEgaColour(display::egaColourFromRgb(stored))
                                       : display::shownThroughDac(stored);
}

Rgb ega(std::uint8_t value) { return display::rgbFromEgaColour(value); }

constexpr std::array<std::uint8_t, 4> EgaLevels = {0x00, 0x55, 0xAA, 0xFF};

TEST(ReduceColours, StoresOnlyColoursTheDisplayShowsExactly) {
  for (const Space& s : colourTargets()) {
    for (Dither dither : {Dither::None, Dither::FloydSteinberg}) {
      SCOPED_TRACE(std::string(s.name) + (dither == Dither::None ? " plain" : " dithered"));
      const RgbaImage image = s.target.width == 640 ? gradient(640, 350) : noise(s.target.width, s.target.height, 5);
      const ReducedPicture p = reduceColours(image, s.target, s.target.maxColours(), dither);
      EXPECT_EQ(p.width, image.width);
      EXPECT_EQ(p.bitsPerPixel, s.target.bitsPerPixel);
      ASSERT_LE(p.palette.size(), static_cast<std::size_t>(s.target.maxColours()));
      ASSERT_GE(p.palette.size(), 2u);
      for (std::uint8_t v : p.pixels) ASSERT_LT(v, p.palette.size());
      for (const Rgb& c : p.palette) {
        EXPECT_EQ(shownBy(s.target, c), c) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        if (s.target.colours == ColourSpace::Ega) {
          for (std::uint8_t comp : {c.r, c.g, c.b})
            EXPECT_NE(std::find(EgaLevels.begin(), EgaLevels.end(), comp), EgaLevels.end());
        }
      }
      std::set<std::uint32_t> distinct;
      for (const Rgb& c : p.palette) distinct.insert(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
      EXPECT_EQ(distinct.size(), p.palette.size()) << "a colour stored twice";
    }
  }
}

TEST(ReduceColours, ReproducesAnImageOfFewShownColoursExactly) {
  // Colours the display shows exactly, no more of them than the target
  // holds: every pixel must come back as its own colour, dithered or not.
  const std::vector<Rgb> dacColours = {{0, 0, 0},          {0xFF, 0xFF, 0xFF}, {0x82, 0x10, 0x41}, {0x04, 0xFB, 0x30},
                                       {0x55, 0x55, 0xAA}, {0xC3, 0x86, 0x00}, {0x20, 0x20, 0x20}};
  const std::vector<Rgb> egaColours = {ega(0x00), ega(0x3F), ega(0x14), ega(0x09), ega(0x12), ega(0x2D)};
  const struct Case {
    const char* name;
    Target target;
    const std::vector<Rgb>& colours;
  } cases[] = {
      {"vga256", customTarget(70, 20, 8), dacColours},
      {"vga16", customTarget(70, 20, 4), dacColours},
      {"3 bits", customTarget(70, 20, 3), dacColours},
      {"ega16", customTarget(640, 350, 4), egaColours},
  };
  for (const Case& c : cases) {
    for (Dither dither : {Dither::None, Dither::FloydSteinberg}) {
      SCOPED_TRACE(c.name);
      const RgbaImage image = stripes(c.target.width, c.target.height, c.colours, 3);
      const ReducedPicture p = reduceColours(image, c.target, c.target.maxColours(), dither);
      for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
          ASSERT_EQ(p.palette[p.pixels[static_cast<std::size_t>(y) * p.width + x]], image.at(x, y))
              << "at " << x << "," << y;
    }
  }
}

TEST(ReduceColours, GivesFewColoursTheNearestTheDacShowsUndithered) {
  // Components between two DAC levels round to the nearer one, which
  // cutting off the low bits would miss (0x7F would show as 0x7D either
  // way, 0xFE as 0xFB when cut).
  const struct {
    std::uint8_t stored, shown;
  } components[] = {{0x83, 0x82}, {0x01, 0x00}, {0xFE, 0xFF}, {0x7F, 0x7D}, {0x85, 0x86}, {0x40, 0x41}};
  std::vector<Rgb> colours;
  for (const auto& c : components) colours.push_back({c.stored, c.stored, 0x10});
  const RgbaImage image = stripes(60, 8, colours, 5);
  const ReducedPicture p = reduceColours(image, customTarget(60, 8, 8), 256, Dither::FloydSteinberg);
  for (int x = 0; x < image.width; ++x)
    for (int y = 0; y < image.height; ++y) {
      const std::uint8_t expected = components[static_cast<std::size_t>(x / 5) % std::size(components)].shown;
      ASSERT_EQ(p.palette[p.pixels[static_cast<std::size_t>(y) * 60 + x]], (Rgb{expected, expected, 0x10}))
          << "at " << x << "," << y;
    }
  EXPECT_EQ(p.palette.size(), std::size(components));
}

TEST(ReduceColours, GivesAPictureOfOneColourOneEntry) {
  for (const Space& s : colourTargets()) {
    for (Rgb colour : {Rgb{0, 0, 0}, Rgb{100, 100, 100}, Rgb{0xAA, 0x55, 0x00}}) {
      SCOPED_TRACE(s.name);
      const ReducedPicture p = reduceColours(solid(s.target.width, s.target.height, colour), s.target,
                                             s.target.maxColours(), Dither::FloydSteinberg);
      ASSERT_EQ(p.palette.size(), 1u);
      EXPECT_EQ(p.palette[0], shownBy(s.target, p.palette[0]));
      EXPECT_EQ(p.pixels, std::vector<std::uint8_t>(p.pixels.size(), 0));
    }
  }
}

TEST(ReduceColours, KeepsWithinTheColourCountAsked) {
  const Target t = customTarget(64, 40, 8);
  for (int colours : {2, 3, 16, 100}) {
    SCOPED_TRACE(colours);
    const ReducedPicture p = reduceColours(noise(64, 40, 9), t, colours, Dither::FloydSteinberg);
    EXPECT_LE(p.palette.size(), static_cast<std::size_t>(colours));
    for (std::uint8_t v : p.pixels) ASSERT_LT(v, colours);
  }
  const ReducedPicture ega = reduceColours(noise(640, 350, 9), *findTarget("ega16"), 5, Dither::None);
  EXPECT_LE(ega.palette.size(), 5u);

  const struct {
    Target target;
    int colours;
  } bad[] = {{t, 1},
             {t, 257},
             {customTarget(8, 8, 4), 17},
             {customTarget(8, 8, 2), 5},
             {*findTarget("cga"), 3},
             {*findTarget("ega16"), 0}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.colours);
    EXPECT_THROW(reduceColours(noise(b.target.width, b.target.height, 1), b.target, b.colours, Dither::None), Error);
  }
}

TEST(PutNearestColourFirst, SwapsTheEntryAndItsPixels) {
  const std::vector<Rgb> palette = {{200, 0, 0}, {10, 10, 10}, {0, 0, 250}, {255, 255, 255}};
  const struct {
    Rgb colour;
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> pixels;
  } cases[] = {
      {{0, 0, 0}, {{10, 10, 10}, {200, 0, 0}, {0, 0, 250}, {255, 255, 255}}, {1, 0, 2, 3, 1, 0}},
      {{0, 0, 255}, {{0, 0, 250}, {10, 10, 10}, {200, 0, 0}, {255, 255, 255}}, {2, 1, 0, 3, 2, 1}},
      {{190, 20, 0}, palette, {0, 1, 2, 3, 0, 1}},
      {{240, 240, 240}, {{255, 255, 255}, {10, 10, 10}, {0, 0, 250}, {200, 0, 0}}, {3, 1, 2, 0, 3, 1}},
  };
  for (const auto& c : cases) {
    ReducedPicture p{6, 1, 8, {0, 1, 2, 3, 0, 1}, palette};
    putNearestColourFirst(p, c.colour);
    EXPECT_EQ(p.palette, c.palette);
    EXPECT_EQ(p.pixels, c.pixels);
  }
  ReducedPicture mono{2, 1, 1, {0, 1}, {}};
  putNearestColourFirst(mono, {});
  EXPECT_EQ(mono.pixels, (std::vector<std::uint8_t>{0, 1}));
}

TEST(OrderPaletteForRunLength, GivesLoneColoursTheOneByteValues) {
  // 256 colours; values 200..255 stand alone between runs of value 1,
  // values 2..199 come only in runs, value 0 only at the row ends.
  ReducedPicture p{0, 0, 8, {}, {}};
  for (int i = 0; i < 256; ++i)
    p.palette.push_back({static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(255 - i)});
  std::vector<std::uint8_t> row = {0};
  for (int v = 2; v < 200; ++v) row.insert(row.end(), 3, static_cast<std::uint8_t>(v));
  for (int v = 200; v < 256; ++v) row.insert(row.end(), {1, 1, static_cast<std::uint8_t>(v)});
  row.push_back(0);
  p.width = static_cast<int>(row.size());
  for (int y = 0; y < 4; ++y) p.pixels.insert(p.pixels.end(), row.begin(), row.end());
  p.height = 4;
  const ReducedPicture before = p;

  orderPaletteForRunLength(p);
  EXPECT_EQ(p.palette[0], before.palette[0]);
  for (std::size_t i = 0; i < p.pixels.size(); ++i) ASSERT_EQ(p.palette[p.pixels[i]], before.palette[before.pixels[i]]);
  for (std::size_t x = 0; x < row.size(); ++x) {
    if (row[x] >= 200) {
      EXPECT_LT(p.pixels[x], 0xC0) << "colour " << int(row[x]);
    }
  }

  // Pictures of 192 colours or fewer keep their order.
  ReducedPicture few{3, 1, 8, {2, 1, 0}, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}};
  orderPaletteForRunLength(few);
  EXPECT_EQ(few.pixels, (std::vector<std::uint8_t>{2, 1, 0}));
}

std::size_t runLengthBytes(const ReducedPicture& p) {
  format::IndexedImage image(p.width, p.height);
  image.pixels = p.pixels;
  return format::encodePicture(image, p.bitsPerPixel, format::EncodingChoice::RunLength).data.size();
}

TEST(OrderPaletteForRunLength, PacksPlanarPicturesSmaller) {
  // Colours 1 and 14 (0001 and 1110) alternate every 8 pixels: every plane
  // alternates 0x00 and 0xFF bytes. Values one bit apart leave three
  // planes in long runs.
  const struct {
    const char* what;
    int bits;
    std::vector<std::uint8_t> pattern;
  } cases[] = {
      {"two colours apart in every plane", 4, {1, 14}},
      {"three colours", 4, {7, 8, 7, 9}},
      {"3 bits", 3, {3, 4}},
      {"with the background", 4, {0, 15, 0, 15, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReducedPicture p{256, 16, c.bits, {}, {}};
    for (int i = 0; i < (1 << c.bits); ++i) p.palette.push_back({static_cast<std::uint8_t>(i * 16), 0, 0});
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        p.pixels.push_back(c.pattern[static_cast<std::size_t>(x / 8 + y) % c.pattern.size()]);
    const ReducedPicture before = p;
    orderPaletteForRunLength(p);
    EXPECT_EQ(p.palette[0], before.palette[0]);
    for (std::size_t i = 0; i < p.pixels.size(); ++i)
      ASSERT_EQ(p.palette[p.pixels[i]], before.palette[before.pixels[i]]);
    EXPECT_LT(runLengthBytes(p), runLengthBytes(before));
  }
}

double meanLinear(const std::vector<std::uint8_t>& bits) {
  double white = 0;
  for (std::uint8_t b : bits) white += b;
  return white / static_cast<double>(bits.size());
}

TEST(BlackAndWhite, DitherKeepsTheBrightnessOnScreen) {
  // sRGB grey g is (g/255)^2.2 of white in light, roughly; the dithered
  // area's share of white pixels must match that light.
  const struct {
    std::uint8_t grey;
    double light;
  } cases[] = {{0, 0.0}, {255, 1.0}, {128, 0.2158}, {188, 0.5029}, {64, 0.0513}, {230, 0.7913}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.grey));
    const std::vector<std::uint8_t> bits =
        ditherToBlackAndWhite(solid(64, 64, {c.grey, c.grey, c.grey}), Dither::FloydSteinberg);
    EXPECT_NEAR(meanLinear(bits), c.light, 0.01);
  }
  // Without dithering: white from mid-grey (by lightness) up.
  const struct {
    Rgb colour;
    std::uint8_t value;
  } plain[] = {{{0, 0, 0}, 0},   {{127, 127, 127}, 0}, {{128, 128, 128}, 1}, {{255, 0, 0}, 0},
               {{0, 255, 0}, 1}, {{0, 0, 255}, 0},     {{255, 255, 255}, 1}};
  for (const auto& c : plain) {
    const std::vector<std::uint8_t> bits = ditherToBlackAndWhite(solid(3, 3, c.colour), Dither::None);
    EXPECT_EQ(bits, std::vector<std::uint8_t>(9, c.value));
  }
}

TEST(BlackAndWhite, OrderedDitherRepeatsTheBayerMatrixAtTheRightBrightness) {
  for (const auto& [grey, light] : {std::pair{128, 0.2158}, std::pair{188, 0.5029}, std::pair{64, 0.0513}}) {
    SCOPED_TRACE(grey);
    const auto g = static_cast<std::uint8_t>(grey);
    const std::vector<std::uint8_t> bits = ditherToBlackAndWhite(solid(64, 64, {g, g, g}), Dither::Ordered);
    // Whole 8x8 tiles: the share of white is the light to 1/64.
    EXPECT_NEAR(meanLinear(bits), light, 1.0 / 64);
    for (std::size_t y = 0; y < 64; ++y)
      for (std::size_t x = 0; x < 64; ++x) ASSERT_EQ(bits[y * 64 + x], bits[(y % 8) * 64 + x % 8]) << x << "," << y;
    EXPECT_NE(bits, ditherToBlackAndWhite(solid(64, 64, {g, g, g}), Dither::FloydSteinberg));
  }
  // Each of the 64 thresholds once, spread: a quarter of the levels lights
  // one pixel of each 2x2 block.
  std::vector<float> thresholds;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) thresholds.push_back(bayerThreshold(x, y));
  std::sort(thresholds.begin(), thresholds.end());
  for (std::size_t i = 0; i < thresholds.size(); ++i)
    EXPECT_FLOAT_EQ(thresholds[i], (static_cast<float>(i) + 0.5f) / 64);
  for (int by = 0; by < 8; by += 2)
    for (int bx = 0; bx < 8; bx += 2) {
      int lit = 0;
      for (int y = by; y < by + 2; ++y)
        for (int x = bx; x < bx + 2; ++x) lit += bayerThreshold(x, y) < 0.25f;
      EXPECT_EQ(lit, 1) << bx << "," << by;
    }
}

TEST(OrderedDither, SpreadsAnAreaBetweenItsNearestPaletteColours) {
  // Grey 100 between the EGA's 85 and 170: both appear, 85 more often,
  // in a pattern of 8x8 tiles; a palette colour itself stays pure.
  const Target ega = *findTarget("ega16");
  const ReducedPicture p =
      reduceColours(stripes(640, 350, {{100, 100, 100}, {170, 170, 170}}, 320), ega, 16, Dither::Ordered);
  std::map<std::uint8_t, int> left;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ++left[p.pixels[static_cast<std::size_t>(y) * 640 + x]];
  ASSERT_EQ(left.size(), 2u);
  std::vector<Rgb> shown;
  for (const auto& [v, n] : left) shown.push_back(p.palette[v]);
  EXPECT_EQ(shown[0].r == 85 ? left.begin()->second : left.rbegin()->second,
            std::max(left.begin()->second, left.rbegin()->second));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(p.pixels[static_cast<std::size_t>(y) * 640 + x],
                p.pixels[static_cast<std::size_t>(y % 8) * 640 + x % 8]);
  for (int x = 320; x < 640; ++x) ASSERT_EQ(p.palette[p.pixels[x]], (Rgb{170, 170, 170}));
}

TEST(BlackAndWhite, IsThePaletteFreeOneBitPicture) {
  const ReducedPicture p = reduceColours(gradient(640, 200), *findTarget("cga"), 2, Dither::FloydSteinberg);
  EXPECT_TRUE(p.palette.empty());
  EXPECT_EQ(p.bitsPerPixel, 1);
  for (std::uint8_t v : p.pixels) ASSERT_LE(v, 1);
}

TEST(EgaColours, FindsTheColoursAnImageIsMadeOf) {
  const std::vector<std::uint8_t> used = {0x00, 0x3F, 0x14, 0x09, 0x12};
  std::vector<Rgb> colours;
  for (std::uint8_t n : used) colours.push_back(ega(n));
  std::vector<std::uint8_t> chosen = chooseEgaColours(stripes(100, 10, colours, 7), 16, Shown::Mixed);
  std::sort(chosen.begin(), chosen.end());
  std::vector<std::uint8_t> expected = used;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(chosen, expected);

  // Asked for fewer: the nearest EGA colours of two clusters.
  const RgbaImage twoClusters = stripes(100, 10, {{250, 10, 10}, {10, 10, 240}, {245, 5, 0}, {0, 20, 250}}, 5);
  chosen = chooseEgaColours(twoClusters, 2, Shown::Nearest);
  std::sort(chosen.begin(), chosen.end());
  // Full red sets both red bits (0x24), full blue both blue bits (0x09).
  EXPECT_EQ(chosen, (std::vector<std::uint8_t>{0x09, 0x24}));
}

}  // namespace
}  // namespace showpic::make
