#include "make/tone.h"

#include <gtest/gtest.h>

#include "dos/tools/viewer_image.h"
#include "format/parse.h"
#include "make/error.h"
#include "make/make_picture.h"
#include "tests/make/fixtures.h"

namespace showpic::make {
namespace {

Rgb toned(std::uint8_t grey, const Tone& tone) {
  RgbaImage image = testing::solid(1, 1, {grey, grey, grey}, 77);
  applyTone(image, tone);
  EXPECT_EQ(image.pixels[3], 77) << "alpha stays";
  return image.at(0, 0);
}

TEST(Tone, BrightnessContrastAndGammaMoveTheLevels) {
  const struct {
    const char* what;
    Tone tone;
    std::uint8_t in, out;
  } cases[] = {
      {"neutral", {}, 100, 100},
      {"brighter by 20%", {20, 0, 1}, 100, 151},
      {"darker, clipped at black", {-50, 0, 1}, 100, 0},
      {"more contrast pushes away from grey", {0, 50, 1}, 200, 236},
      {"more contrast keeps grey", {0, 50, 1}, 128, 128},
      {"no contrast at all is grey", {0, -100, 1}, 10, 128},
      {"gamma 2 lightens the middle", {0, 0, 2}, 64, 128},
      {"gamma 2 keeps white", {0, 0, 2}, 255, 255},
      {"gamma 0.5 darkens", {0, 0, 0.5}, 128, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Rgb out = toned(c.in, c.tone);
    EXPECT_NEAR(out.r, c.out, 1);
    EXPECT_EQ(out.r, out.g);
    EXPECT_EQ(out.g, out.b);
  }
  RgbaImage image = testing::solid(1, 1, {});
  for (const Tone& bad : {Tone{101, 0, 1}, Tone{0, -101, 1}, Tone{0, 0, 0.05}, Tone{0, 0, 11}})
    EXPECT_THROW(applyTone(image, bad), Error);
}

// The share of white pixels of a two-colour picture of a grey.
double whiteShare(std::uint8_t grey, std::optional<double> gamma, Dither dither = Dither::FloydSteinberg) {
  MakeOptions options;
  options.target = *findTarget("cga");
  options.fit = Fit::Stretch;
  options.gamma = gamma;
  options.dither = dither;
  options.viewer = viewerImage();
  const MadePicture made = makePicture(ImageSource::fromPixels(testing::solid(64, 64, {grey, grey, grey})), options);
  const format::IndexedImage image = format::decodePicture(format::parse(made.file.bytes));
  double white = 0;
  for (std::uint8_t v : image.pixels) white += v;
  return white / static_cast<double>(image.pixels.size());
}

TEST(Tone, TwoColourPicturesOfAPhotoKeepItsLookedForBrightness) {
  // A dark grey (sRGB 60, 4.5% of white's light): in linear light it gets
  // 4.5% white dots; the default tone gives it more, as the eye asks.
  EXPECT_NEAR(whiteShare(60, 1.0), 0.045, 0.005);
  EXPECT_NEAR(whiteShare(60, std::nullopt), 0.045 * 1.3, 0.01);
  EXPECT_GT(whiteShare(60, std::nullopt), whiteShare(60, 1.0));
  EXPECT_GT(whiteShare(60, 2.0), whiteShare(60, std::nullopt));
  // Black and white stay themselves.
  EXPECT_EQ(whiteShare(0, std::nullopt), 0);
  EXPECT_EQ(whiteShare(255, std::nullopt), 1);
  // The same tone reaches the ordered matrix.
  EXPECT_GT(whiteShare(60, std::nullopt, Dither::Ordered), whiteShare(60, 1.0, Dither::Ordered));
}

TEST(Tone, ColourTargetsAreUntouchedByDefault) {
  MakeOptions options;
  options.target = *findTarget("vga256");
  EXPECT_EQ(toneFor(options).gamma, 1.0);
  options.target = *findTarget("hercules");
  EXPECT_EQ(toneFor(options).gamma, DefaultMonochromeGamma);
  options.gamma = 1.0;
  EXPECT_EQ(toneFor(options).gamma, 1.0);
}

}  // namespace
}  // namespace showpic::make
