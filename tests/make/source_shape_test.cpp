// `showpic make` of sources that are not photos of square pixels: pixel
// art scaled in whole blocks, DOS-era pictures of a 4:3 frame, and the
// colour of what is not the picture.
#include <gtest/gtest.h>

#include <set>

#include "display/screen.h"
#include "format/parse.h"
#include "make/colour.h"
#include "make/quantise.h"
#include "make/target.h"
#include "tests/cli/showpic_runner.h"
#include "tests/make/fixtures.h"

namespace showpic::make {
namespace {

using cli::testing::showpic;
using files::testing::ScratchDir;

// What each pixel of the made picture shows.
struct Shown {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Shown made(const ScratchDir& dir, const std::vector<std::string>& options) {
  std::vector<std::string> args = {"make", "in.png", "-o", "OUT.EXE", "--force"};
  args.insert(args.end(), options.begin(), options.end());
  const cli::testing::RunResult r = showpic(dir, args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const format::ParsedPicture p = cli::testing::parsedFile(dir.path() / "OUT.EXE");
  const format::IndexedImage image = format::decodePicture(p);
  Shown shown{image.width, image.height, {}};
  for (std::uint8_t v : image.pixels)
    shown.pixels.push_back(p.header.bitsPerPixel == 1 ? (v ? Rgb{255, 255, 255} : Rgb{})
                                                      : display::shownThroughDac(p.palette[v]));
  return shown;
}

void writeSource(const ScratchDir& dir, const RgbaImage& image) {
  testing::writeFile((dir.path() / "in.png").string(), testing::encodeImage(image, testing::FileType::Png));
}

TEST(SourceShape, NearestKeepsAnIconsTwoColoursInWholeNumberBlocks) {
  const struct {
    const char* target;
    Rgb ink, paper;  // colours the target shows exactly
    int blockWidth, blockHeight, x, y;
  } cases[] = {
      // 16 source rows in 200: blocks 12 high, 14 wide for pixels of 5:6.
      {"vga256", {0x82, 0x10, 0x41}, {0x55, 0xAA, 0xFF}, 14, 12, 48, 4},
      {"svga256", {0x82, 0x10, 0x41}, {0x55, 0xAA, 0xFF}, 30, 30, 80, 0},
      {"vga16", {0xFF, 0xFF, 0x00}, {0x00, 0x41, 0x82}, 30, 30, 80, 0},
      {"ega16", {0xAA, 0x00, 0xAA}, {0x55, 0xFF, 0x55}, 29, 21, 88, 7},
      {"cga", {0, 0, 0}, {255, 255, 255}, 29, 12, 88, 4},
      {"hercules", {255, 255, 255}, {0, 0, 0}, 33, 21, 96, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const ScratchDir dir;
    // A 16x16 icon: a random pattern of its two colours.
    RgbaImage icon = testing::noise(16, 16, 11);
    for (std::size_t i = 0; i < icon.pixels.size(); i += 4) {
      const Rgb colour = icon.pixels[i] < 128 ? c.ink : c.paper;
      icon.pixels[i] = colour.r, icon.pixels[i + 1] = colour.g, icon.pixels[i + 2] = colour.b;
    }
    writeSource(dir, icon);
    const Shown shown = made(dir, {"--target", c.target, "--resample", "nearest"});
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 16 * c.blockHeight; ++y)
      for (int x = 0; x < 16 * c.blockWidth; ++x) {
        const Rgb s = shown.at(c.x + x, c.y + y);
        colours.insert(static_cast<std::uint32_t>(s.r << 16 | s.g << 8 | s.b));
        ASSERT_EQ(s, icon.at(x / c.blockWidth, y / c.blockHeight)) << "at " << x << "," << y;
      }
    EXPECT_EQ(colours.size(), 2u);
  }
}

TEST(SourceShape, A43FrameFillsEveryScreen) {
  // A 320x200 picture of the DOS era, white on the left, red on the
  // right: as a 4:3 frame it fills each screen from edge to edge.
  const ScratchDir dir;
  writeSource(dir, testing::stripes(320, 200, {{255, 255, 255}, {255, 0, 0}}, 160));
  const Rgb white{255, 255, 255}, red{255, 0, 0};
  for (const Target& t : namedTargets()) {
    SCOPED_TRACE(t.name);
    const Shown shown = made(dir, {"--target", t.name, "--source-aspect", "4:3"});
    ASSERT_EQ(shown.width, t.width);
    ASSERT_EQ(shown.height, t.height);
    for (int y : {0, t.height - 1}) {
      EXPECT_EQ(shown.at(0, y), white);
      EXPECT_EQ(shown.at(t.width / 2 - 4, y), white);
      // Two colours show red as black.
      if (t.colours != ColourSpace::Monochrome) {
        EXPECT_EQ(shown.at(t.width / 2 + 4, y), red);
        EXPECT_EQ(shown.at(t.width - 1, y), red);
      }
    }
  }
  // Taken as square pixels, as by default, it has bars on the EGA.
  const Shown squarePixels = made(dir, {"--target", "ega16"});
  EXPECT_EQ(squarePixels.at(0, 0), Rgb{});
}

TEST(SourceShape, BackgroundTakesCssColourNamesUntouchedByTheTone) {
  // A square whose left half is transparent: letterboxed, with bars at
  // the sides, its left half shows the background too.
  const ScratchDir dir;
  RgbaImage source = testing::gradient(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 32; ++x) source.pixels[source.offset(x, y) + 3] = 0;
  writeSource(dir, source);
  for (const char* name : {"hotpink", "RebeccaPurple", "navy"})
    for (const char* target : {"vga256", "vga16", "ega16"}) {
      SCOPED_TRACE(std::string(name) + " on " + target);
      const Shown shown = made(dir, {"--target", target, "--background", name, "--brightness", "40", "--gamma", "2"});
      const Rgb expected = displayedColour(*findTarget(target), parseColour(name));
      EXPECT_EQ(shown.at(0, 0), expected);
      EXPECT_EQ(shown.at(shown.width - 1, shown.height - 1), expected);
      EXPECT_EQ(shown.at(shown.width / 5, shown.height / 2), expected) << "where the picture is transparent";
    }
}

}  // namespace
}  // namespace showpic::make
