#include "make/fit.h"

#include <gtest/gtest.h>

#include "tests/make/fixtures.h"

namespace showpic::make {
namespace {

using testing::solid;

Target named(const char* name) { return *findTarget(name); }

RgbaImage fit(const RgbaImage& image, const Target& target, Fit how, Rgb background) {
  return fitImage(ImageSource::fromPixels(image), target, how, background);
}

TEST(PlaceImage, KeepsTheShapeOnA43Screen) {
  struct Case {
    const char* what;
    int width, height;
    Target target;
    Fit fit;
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(placeImage(c.width, c.height, c.target, c.fit), c.expected);
  }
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
