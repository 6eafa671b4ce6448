#include "make/fit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "make/error.h"
#include "tests/make/fixtures.h"

namespace showpic::make {
namespace {

using testing::solid;

Target named(const char* name) { return *findTarget(name); }

RgbaImage fit(const RgbaImage& image, const Target& target, Fit how, Rgb background,
              Resample resample = Resample::Smooth) {
  return fitImage(ImageSource::fromPixels(image), target, {how, resample}, background);
}

TEST(PlaceImage, KeepsTheShapeOnA43Screen) {
  const SourceAspect square = parseSourceAspect("square"), fourThree = parseSourceAspect("4:3");
  const Framing dosEra{Fit::Contain, Resample::Smooth, fourThree}, nearest{Fit::Contain, Resample::Nearest};
  struct Case {
    const char* what;
    int width, height;
    Target target;
    Framing framing;
    Placement expected;
  } cases[] = {
      // A 4:3 image fills every mode that fills a 4:3 screen.
      {"4:3 on vga256", 640, 480, named("vga256"), Fit::Contain, {320, 200, 0, 0}},
      {"4:3 on ega16", 320, 240, named("ega16"), Fit::Contain, {640, 350, 0, 0}},
      {"4:3 on hercules", 1024, 768, named("hercules"), Fit::Cover, {720, 348, 0, 0}},
      {"4:3 on svga256", 64, 48, named("svga256"), Fit::Contain, {640, 480, 0, 0}},
      // A square on 320x200: 200 rows high, 200 / (5/6) = 240 pixels wide.
      {"square contained", 100, 100, named("vga256"), Fit::Contain, {240, 200, 40, 0}},
      {"square covered", 100, 100, named("vga256"), Fit::Cover, {320, 267, 0, -33}},
      {"square stretched", 100, 100, named("vga256"), Fit::Stretch, {320, 200, 0, 0}},
      {"square on vga16", 50, 50, named("vga16"), Fit::Contain, {480, 480, 80, 0}},
      // 16:3 is four times as wide as the screen's 4:3: a quarter of its rows.
      {"wide on cga", 1600, 300, named("cga"), Fit::Contain, {640, 50, 0, 75}},
      // Extreme shapes keep at least one pixel.
      {"a thread", 1, 10000, named("vga256"), Fit::Contain, {1, 200, 159, 0}},
      {"a thread covered", 1, 10000, named("svga256"), Fit::Cover, {640, 6400000, 0, -3199760}},
      // A 320x200 picture of the DOS era as a 4:3 frame fills every screen...
      {"DOS era on vga256", 320, 200, named("vga256"), dosEra, {320, 200, 0, 0}},
      {"DOS era on ega16", 320, 200, named("ega16"), dosEra, {640, 350, 0, 0}},
      {"DOS era on vga16", 320, 200, named("vga16"), {Fit::Contain, Resample::Nearest, fourThree}, {640, 480, 0, 0}},
      {"DOS era on cga", 320, 200, named("cga"), {Fit::Cover, Resample::Smooth, fourThree}, {640, 200, 0, 0}},
      {"DOS era on hercules", 320, 200, named("hercules"), dosEra, {720, 348, 0, 0}},
      // ...where by default only its own mode takes it so.
      {"usually 16:10 on ega16", 320, 200, named("ega16"), Fit::Contain, {640, 292, 0, 29}},
      {"square pixels", 320, 200, named("vga256"), {Fit::Contain, Resample::Smooth, square}, {320, 167, 0, 16}},
      {"a 16:9 frame",
       90,
       90,
       named("svga256"),
       {Fit::Contain, Resample::Smooth, parseSourceAspect("16:9")},
       {640, 360, 0, 60}},
      // A 16x16 icon in whole-number blocks of the screen's shape: 14x12 on
      // 320x200 (pixels 5:6), 29x21 on the EGA (0.73:1), 29x12 on CGA.
      {"icon on vga256", 16, 16, named("vga256"), nearest, {224, 192, 48, 4}},
      {"icon on svga256", 16, 16, named("svga256"), nearest, {480, 480, 80, 0}},
      {"icon on ega16", 16, 16, named("ega16"), nearest, {464, 336, 88, 7}},
      {"icon on cga", 16, 16, named("cga"), nearest, {464, 192, 88, 4}},
      {"icon covering", 16, 16, named("svga256"), {Fit::Cover, Resample::Nearest}, {640, 640, 0, -80}},
      // No whole-number blocks come within 5% of the shape: the plain scale.
      {"no blocks of the shape", 200, 150, named("vga256"), nearest, {320, 200, 0, 0}},
      {"made smaller", 1000, 1000, named("svga256"), {Fit::Cover, Resample::Nearest}, {640, 640, 0, -80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(placeImage(c.width, c.height, c.target, c.framing), c.expected);
  }
}

// Covering a screen with a sliver scales it past what libvips makes (the
// placement's size overflowed an int, and a smaller excess was reported as
// a damaged file): refused, saying why and what shows it whole.
TEST(PlaceImage, RefusesACoverTooLargeToScale) {
  const Target screen = named("svga256");
  struct Case {
    const char* what;
    int width, height;
    Resample resample;
  } cases[] = {
      {"a tall sliver", 1, 300000, Resample::Smooth},
      {"a wide sliver", 300000, 1, Resample::Smooth},
      {"in whole blocks", 1, 300000, Resample::Nearest},
      {"past an int", 1, 9000000, Resample::Smooth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      placeImage(c.width, c.height, screen, {Fit::Cover, c.resample});
      ADD_FAILURE() << "placed";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("cannot cover the 640x480 screen"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("--fit contain"), std::string::npos) << e.what();
    }
  }
  try {
    fit(solid(1, 300000, {9, 9, 9}), screen, Fit::Cover, {});
    ADD_FAILURE() << "fitted";
  } catch (const Error& e) {
    EXPECT_EQ(e.file(), "image");
    EXPECT_EQ(std::string(e.what()).rfind("image cannot cover", 0), 0u) << e.what();
  }
}

TEST(ParseSourceAspect, ReadsSquareAndTheFramesShape) {
  EXPECT_EQ(parseSourceAspect("square").kind, SourceAspect::Kind::Square);
  const std::pair<const char*, double> frames[] = {{"4:3", 4.0 / 3}, {"16:10", 1.6}, {"1.85:1", 1.85}, {"1:100", 0.01}};
  for (const auto& [text, frame] : frames) {
    SCOPED_TRACE(text);
    const SourceAspect aspect = parseSourceAspect(text);
    EXPECT_EQ(aspect.kind, SourceAspect::Kind::Frame);
    EXPECT_DOUBLE_EQ(aspect.frame, frame);
  }
  for (const char* bad : {"", "4x3", "4:", ":3", "4:0", "-4:3", "4:3:1", "1:101", "Square", "nan:1", "4 :3"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(parseSourceAspect(bad), Error);
  }
}

TEST(FitImage, NearestKeepsEveryColourInWholeBlocks) {
  // A checkerboard icon of two colours, the left column a third.
  RgbaImage icon = testing::solid(16, 16, {});
  const Rgb colours[] = {{200, 30, 90}, {10, 250, 40}, {1, 2, 3}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const Rgb c = colours[x == 0 ? 2 : (x + y) % 2];
      std::copy_n(&c.r, 3, &icon.pixels[icon.offset(x, y)]);
    }
  const RgbaImage fitted = fit(icon, named("vga256"), Fit::Contain, {}, Resample::Nearest);
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 224; ++x) ASSERT_EQ(fitted.at(48 + x, 4 + y), icon.at(x / 14, y / 12)) << x << "," << y;
}

TEST(FitImage, CopiesAnImageOfTheRightSizeExactly) {
  const RgbaImage source = testing::noise(320, 200, 7);
  EXPECT_EQ(fit(source, named("vga256"), Fit::Stretch, {}).pixels, source.pixels);
  const RgbaImage square = testing::noise(480, 480, 8);
  const RgbaImage fitted = fit(square, named("vga16"), Fit::Contain, {1, 2, 3});
  for (int y = 0; y < 480; y += 37)
    for (int x = 0; x < 480; x += 29) EXPECT_EQ(fitted.at(x + 80, y), square.at(x, y));
}

TEST(FitImage, FillsBarsAndTransparencyWithTheBackground) {
  const Rgb background{0x12, 0x34, 0x56};
  const RgbaImage fitted = fit(solid(100, 100, {200, 100, 50}), named("vga256"), Fit::Contain, background);
  ASSERT_EQ(fitted.width, 320);
  ASSERT_EQ(fitted.height, 200);
  EXPECT_EQ(fitted.at(0, 0), background);
  EXPECT_EQ(fitted.at(39, 199), background);
  EXPECT_EQ(fitted.at(280, 100), background);
  EXPECT_EQ(fitted.at(319, 0), background);
  // A uniform area stays uniform through the resampling.
  for (int x : {40, 100, 160, 279}) {
    const Rgb c = fitted.at(x, 100);
    EXPECT_NEAR(c.r, 200, 1);
    EXPECT_NEAR(c.g, 100, 1);
    EXPECT_NEAR(c.b, 50, 1);
  }
  for (std::size_t i = 3; i < fitted.pixels.size(); i += 4) ASSERT_EQ(fitted.pixels[i], 255);

  const RgbaImage clear = fit(solid(320, 200, {255, 255, 255}, 0), named("vga256"), Fit::Stretch, background);
  EXPECT_EQ(clear.at(10, 10), background);
  const RgbaImage half = fit(solid(320, 200, {255, 255, 255}, 128), named("vga256"), Fit::Stretch, {0, 0, 0});
  EXPECT_EQ(half.at(10, 10), (Rgb{128, 128, 128}));
}

TEST(FitImage, CoverCropsTheMiddle) {
  // Left third red, middle white, right third blue, 300x100: covered on
  // 640x480 square pixels only the white middle shows at the centre and
  // the crop reaches into red and blue at the edges.
  const RgbaImage source = testing::stripes(300, 100, {{255, 0, 0}, {255, 255, 255}, {0, 0, 255}}, 100);
  const RgbaImage fitted = fit(source, named("svga256"), Fit::Cover, {});
  EXPECT_EQ(fitted.at(320, 240), (Rgb{255, 255, 255}));
  EXPECT_EQ(fitted.at(0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(fitted.at(639, 479), (Rgb{0, 0, 255}));
}

}  // namespace
}  // namespace showpic::make
