#include "make/tone.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "display/screen.h"
#include "dos/tools/viewer_image.h"
#include "format/parse.h"
#include "make/error.h"
#include "make/make_picture.h"
#include "tests/make/fixtures.h"

namespace showpic::make {
namespace {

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
    EXPECT_NEAR(toneTable(c.tone)[c.in], c.out, 1);
  }
  for (const Tone& bad : {Tone{101, 0, 1}, Tone{0, -101, 1}, Tone{0, 0, 0.05}, Tone{0, 0, 11}})
    EXPECT_THROW(toneTable(bad), Error);
}

// The colour each pixel of a made picture shows, and the colour `c` comes
// out as on the target's display where nothing changes it.
std::vector<Rgb> shownPixels(const MadePicture& made) {
  const format::ParsedPicture parsed = format::parse(made.file.bytes);
  std::vector<Rgb> shown;
  for (std::uint8_t v : format::decodePicture(parsed).pixels)
    shown.push_back(parsed.header.bitsPerPixel == 1 ? (v ? Rgb{255, 255, 255} : Rgb{})
                                                    : display::shownThroughDac(parsed.palette[v]));
  return shown;
}

Rgb asDisplayed(Rgb c, const Target& target) {
  const auto nearest = [&](std::uint8_t v) {
    std::uint8_t best = 0;
    for (int level = 0; level < 256; ++level) {
      const std::uint8_t shown = display::shownThroughDac(Rgb{static_cast<std::uint8_t>(level), 0, 0}).r;
      const bool ega = target.colours == ColourSpace::Ega && shown % 0x55 != 0;
      if (!ega && std::abs(shown - v) < std::abs(best - v)) best = shown;
    }
    return best;
  };
  if (target.colours == ColourSpace::Monochrome) return c.r + c.g + c.b > 3 * 127 ? Rgb{255, 255, 255} : Rgb{};
  return {nearest(c.r), nearest(c.g), nearest(c.b)};
}

TEST(Tone, ChangesThePictureNeverTheBarsOrTransparentAreas) {
  // A photo-like square of noise, letterboxed on every target, and one
  // whose left half is transparent, stretched over the screen.
  RgbaImage halfClear = testing::noise(64, 64, 3);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 32; ++x) halfClear.pixels[halfClear.offset(x, y) + 3] = 0;
  const struct {
    const char* what;
    const char* target;
    Rgb background;
    Tone tone;
    bool transparent;
  } cases[] = {
      {"bars of a brighter picture", "vga256", {0, 0, 0}, {30, 0, 1}, false},
      {"grey bars of a brighter picture", "vga256", {128, 128, 128}, {30, 0, 1}, false},
      {"coloured bars, more contrast", "vga16", {255, 105, 180}, {0, 60, 1}, false},
      {"EGA bars, darker", "ega16", {0, 0, 170}, {-40, 0, 1}, false},
      {"EGA bars between its colours", "ega16", {255, 105, 180}, {20, 0, 1}, false},
      {"grey bars of a 16-colour picture", "vga16", {128, 128, 128}, {0, 0, 2}, false},
      {"CGA bars stay without dots", "cga", {0, 0, 0}, {30, 0, 1}, false},
      {"transparent, gamma", "svga256", {0, 0, 0}, {0, 0, 2.5}, true},
      {"transparent on navy, brighter", "vga16", {0, 0, 128}, {40, 0, 1}, true},
      {"transparent on white, gamma", "hercules", {255, 255, 255}, {0, 0, 0.4}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeOptions options;
    options.target = *findTarget(c.target);
    options.fit = c.transparent ? Fit::Stretch : Fit::Contain;
    options.background = c.background;
    options.brightness = c.tone.brightness;
    options.contrast = c.tone.contrast;
    options.gamma = c.tone.gamma;
    options.viewer = viewerImage();
    const RgbaImage source = c.transparent ? halfClear : testing::noise(100, 100, 5);
    const MadePicture made = makePicture(ImageSource::fromPixels(source), options);
    const std::vector<Rgb> shown = shownPixels(made);
    const Target& t = options.target;
    const Placement& p = made.placement;
    // The background: the bars beside the picture, or the left half of the
    // stretched one, short of the resampling filter's reach (three source
    // pixels) from the edge.
    const int backgroundEnd = c.transparent ? t.width / 2 - 3 * t.width / source.width - 1 : p.x;
    ASSERT_GT(backgroundEnd, 0);
    const Rgb expected = asDisplayed(c.background, t);
    // The bars on the right too: error diffusion runs that way.
    const int barsStart = c.transparent ? t.width : p.x + p.width;
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x)
        if (x < backgroundEnd || x >= barsStart) {
          ASSERT_EQ(shown[static_cast<std::size_t>(y * t.width + x)], expected) << x << "," << y;
        }
  }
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
  // 4.5% white dots; the default tone gives it some 21%, near its
  // lightness (CIELAB L* 25), as the eye asks.
  EXPECT_NEAR(whiteShare(60, 1.0), 0.045, 0.005);
  EXPECT_NEAR(whiteShare(60, std::nullopt), 0.21, 0.01);
  EXPECT_GT(whiteShare(60, 3.0), whiteShare(60, std::nullopt));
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
  // A threshold makes no dots for the tone to lighten.
  options.gamma.reset();
  options.dither = Dither::None;
  EXPECT_EQ(toneFor(options).gamma, 1.0);
}

}  // namespace
}  // namespace showpic::make
