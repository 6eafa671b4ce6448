// Made pictures on the screen of the simulated PC running the real viewer:
// every pixel shows exactly the palette colour it was given, so what the
// colour reduction optimised is what the display shows.
#include <gtest/gtest.h>

#include <optional>

#include "format/parse.h"
#include "make/load.h"
#include "tests/cli/showpic_runner.h"
#include "tests/make/fixtures.h"

namespace showpic::make {
namespace {

using files::testing::ScratchDir;

struct Case {
  const char* target;
  const char* adapter;
  int screenWidth, screenHeight;
};

class Shown : public ::testing::TestWithParam<Case> {};

TEST_P(Shown, EveryPixelHasTheColourItWasGiven) {
  const Case& c = GetParam();
  const ScratchDir dir;
  // Smooth colours and noise: dithered areas and every kind of colour.
  RgbaImage source = testing::gradient(200, 150);
  const RgbaImage rough = testing::noise(200, 50, 6);
  std::copy(rough.pixels.begin(), rough.pixels.end(), source.pixels.begin());
  testing::writeFile((dir.path() / "in.png").string(), testing::encodeImage(source, testing::FileType::Png));

  ASSERT_EQ(cli::testing::showpic(dir, {"make", "in.png", "-o", "P.EXE", "-t", c.target}).exitCode, 0);
  const cli::testing::RunResult run = cli::testing::showpic(dir, {"run", "P.EXE", "--adapter", c.adapter, "--keys",
                                                                  "x@0.1s", "--screenshot", "SCREEN.PNG"});
  ASSERT_EQ(run.exitCode, 'x') << run.err;  // the run ends with the key's code

  const format::ParsedPicture p = cli::testing::parsedFile(dir.path() / "P.EXE");
  const format::IndexedImage picture = format::decodePicture(p);
  const RgbaImage screen = testing::readImage(dir.path() / "SCREEN.PNG");
  ASSERT_EQ(screen.width, c.screenWidth);
  ASSERT_EQ(screen.height, c.screenHeight);
  // One-bit pictures show in the adapter's own foreground colour.
  const bool oneBit = p.header.bitsPerPixel == 1;
  std::optional<Rgb> foreground;
  for (int y = 0; y < std::min(screen.height, picture.height); ++y)
    for (int x = 0; x < std::min(screen.width, picture.width); ++x) {
      const std::uint8_t v = picture.at(x, y);
      const Rgb shown = screen.at(x, y);
      if (oneBit && v == 1 && !foreground) foreground = shown;
      const Rgb expected = !oneBit ? p.palette[v] : v == 1 ? *foreground : Rgb{};
      ASSERT_EQ(shown, expected) << "at " << x << "," << y << ", pixel value " << int(v);
    }
  if (foreground) {
    EXPECT_NE(*foreground, Rgb{});
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, Shown,
                         ::testing::Values(Case{"vga256", "vga", 320, 200},
                                           Case{"svga256", "vga", 320, 200},  // plain VGA: the top-left 320x200
                                           Case{"svga256", "vesa", 640, 480}, Case{"vga16", "vga", 640, 480},
                                           Case{"ega16", "ega", 640, 350}, Case{"ega16", "vga", 640, 480},
                                           Case{"cga", "cga", 640, 200}, Case{"hercules", "hercules", 720, 348}),
                         [](const ::testing::TestParamInfo<Case>& testCase) {
                           return std::string(testCase.param.target) + "_on_" + testCase.param.adapter;
                         });

}  // namespace
}  // namespace showpic::make
