// Two-colour pictures as a person sees them: colour contrast that
// luminance alone would lose, and the dots of the shadows.
#include <gtest/gtest.h>

#include <cmath>

#include "dos/tools/viewer_image.h"
#include "format/parse.h"
#include "make/dither_grey.h"
#include "make/make_picture.h"
#include "tests/make/fixtures.h"

namespace showpic::make {
namespace {

constexpr int Width = 640, Height = 200;

// The stored pixels (1 white) of the cga picture made of the image.
std::vector<std::uint8_t> madeForCga(const RgbaImage& image, Dither dither) {
  MakeOptions options;
  options.target = *findTarget("cga");
  options.dither = dither;
  options.viewer = viewerImage();
  const MadePicture made = makePicture(ImageSource::fromPixels(image), options);
  return format::decodePicture(format::parse(made.file.bytes)).pixels;
}

// The light (0..1, linear) of sRGB grey v in the default tone of cga.
double tonedLight(std::uint8_t v) {
  MakeOptions options;
  options.target = *findTarget("cga");
  return linearFromSrgb(toneTable(toneFor(options))[v]);
}

// The share of white pixels in columns [from, to).
double whiteShare(const std::vector<std::uint8_t>& pixels, int from, int to) {
  double white = 0;
  for (int y = 0; y < Height; ++y)
    for (int x = from; x < to; ++x) white += pixels[static_cast<std::size_t>(y) * Width + x];
  return white / (static_cast<double>(to - from) * Height);
}

TEST(TwoColour, HuesOfOneBrightnessStayApart) {
  // A purple and a green that send nearly the same light (luminance 0.222
  // and 0.231, both just above mid-grey's 0.216): by luminance alone both
  // halves come out the same flat tone, whatever the dithering.
  RgbaImage image = testing::stripes(Width, Height, {{200, 80, 200}, {60, 150, 60}}, Width / 2);
  for (Dither dither : {Dither::FloydSteinberg, Dither::Ordered, Dither::None}) {
    SCOPED_TRACE(static_cast<int>(dither));
    const std::vector<std::uint8_t> pixels = madeForCga(image, dither);
    const double purple = whiteShare(pixels, 0, Width / 2), green = whiteShare(pixels, Width / 2, Width);
    EXPECT_GT(std::abs(purple - green), 0.15) << purple << " against " << green;
  }
  // A grey picture keeps exactly its luminance: neutral colours carry no
  // colour contrast to add.
  const RgbaImage greys = testing::stripes(8, 1, {{0, 0, 0}, {128, 128, 128}, {255, 255, 255}}, 2);
  const std::vector<float> light = greyKeepingColourContrast(greys);
  for (int x = 0; x < 8; ++x) EXPECT_FLOAT_EQ(light[static_cast<std::size_t>(x)], linearFromSrgb(greys.at(x, 0).r));
}

TEST(TwoColour, ADarkGradientKeepsADotDensityForEveryShade) {
  // sRGB 0 to 63 from left to right, in eight bands of eight shades: the
  // deepest shadows of a photo. Each band keeps dots, as many as its light
  // (in the default tone) asks, more in each lighter band.
  RgbaImage image = testing::solid(Width, Height, {});
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const auto v = static_cast<std::uint8_t>(x / 10);
      std::uint8_t* p = &image.pixels[image.offset(x, y)];
      p[0] = p[1] = p[2] = v;
    }
  const std::vector<std::uint8_t> pixels = madeForCga(image, Dither::FloydSteinberg);
  constexpr int Bands = 8, BandWidth = Width / Bands;
  double previous = 0;
  for (int band = 0; band < Bands; ++band) {
    SCOPED_TRACE(band);
    double light = 0;
    for (int x = band * BandWidth; x < (band + 1) * BandWidth; ++x) light += tonedLight(image.at(x, 0).r);
    light /= BandWidth;
    const double share = whiteShare(pixels, band * BandWidth, (band + 1) * BandWidth);
    // Within a tenth, and a score of dots: error diffusion sets in late
    // where hardly any light comes.
    EXPECT_NEAR(share, light, 0.1 * light + 20.0 / (BandWidth * Height));
    EXPECT_GT(share, previous);
    previous = share;
  }
}

TEST(TwoColour, FaintTextureKeepsItsContrast) {
  // Vertical stripes four pixels wide of two greys a few levels apart: a
  // faint texture, like the grain of wood or cloth. Its contrast is raised:
  // the lighter stripes get more of the dots than their difference in
  // light asks (placed for the tone alone, about 1.6 times that).
  constexpr int Stripe = 4;
  constexpr std::uint8_t Dark = 96, Light = 112;
  const RgbaImage image = testing::stripes(Width, Height, {{Dark, Dark, Dark}, {Light, Light, Light}}, Stripe);
  const std::vector<std::uint8_t> pixels = madeForCga(image, Dither::FloydSteinberg);
  double dark = 0, light = 0;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) (x / Stripe % 2 ? light : dark) += pixels[static_cast<std::size_t>(y) * Width + x];
  const double share = (light - dark) / (Width * Height / 2.0);
  const double difference = tonedLight(Light) - tonedLight(Dark);
  EXPECT_GT(share, 1.75 * difference) << share << " against " << difference;
}

}  // namespace
}  // namespace showpic::make
