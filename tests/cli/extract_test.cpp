#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "display/screen.h"
#include "dos/tools/viewer_image.h"
#include "format/compose.h"
#include "format/layout.h"
#include "format/parse.h"
#include "format/png.h"
#include "format/run_length.h"
#include "showpic_runner.h"
#include "tests/case_names.h"

namespace showpic::cli::testing {
namespace {

using format::EncodingChoice;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct StoredCase {
  std::string name;
  int width, height, bits;
  EncodingChoice encoding;
  int pngDepth;
  friend void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }
};

class ExtractStored : public ::testing::TestWithParam<StoredCase> {};

TEST_P(ExtractStored, WritesAnIndexedPngWithThePalette) {
  const StoredCase& c = GetParam();
  Scratch s;
  format::IndexedImage image = pattern(c.width, c.height, c.bits);
  format::Palette palette = testPalette();
  s.write("P.EXE", pictureFile(image, c.bits, c.encoding, palette));
  RunResult r = s.showpic({"extract", "P.EXE", "-o", "p.png"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out.empty() && r.err.empty()) << r.out << r.err;
  format::DecodedPng png = format::decodePng(s.read("p.png"));
  ASSERT_TRUE(png.indexed);
  EXPECT_EQ(png.bitDepth, c.pngDepth);
  EXPECT_EQ(png.indices, image);
  ASSERT_EQ(png.palette.size(), size_t{1} << c.bits);
  for (size_t i = 0; i < png.palette.size(); ++i) {
    // One-bit pictures show in black and white whatever the palette says.
    format::Rgb expected = c.bits > 1 ? palette[i] : i == 0 ? format::Rgb{} : format::Rgb{0xFF, 0xFF, 0xFF};
    EXPECT_EQ(png.palette[i], expected) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, ExtractStored,
                         ::testing::Values(StoredCase{"OneBit", 35, 9, 1, EncodingChoice::Raw, 1},
                                           StoredCase{"TwoBit", 20, 7, 2, EncodingChoice::RunLength, 2},
                                           StoredCase{"ThreeBit", 19, 6, 3, EncodingChoice::Raw, 4},
                                           StoredCase{"FourBit", 636, 5, 4, EncodingChoice::RunLength, 4},
                                           StoredCase{"EightBit", 321, 4, 8, EncodingChoice::RunLength, 8}),
                         test_cases::ByName());

// The screen as an adapter shows it, compared with the independent
// rendering of the format library.
TEST(Extract, AsShownWritesTheAdaptersScreen) {
  Scratch s;
  format::IndexedImage image = pattern(640, 480, 8);
  std::vector<uint8_t> file = pictureFile(image, 8, EncodingChoice::RunLength, testPalette());
  s.write("P.EXE", file);
  format::ParsedPicture parsed = format::parse(file);
  for (auto [adapter, mode] : {std::pair{"vga", display::ScreenMode::Vga320x200x256},
                               std::pair{"paradise", display::ScreenMode::Svga640x480x256},
                               std::pair{"vesa-gran4k", display::ScreenMode::Svga640x480x256},
                               std::pair{"vesa-no101", display::ScreenMode::Vga320x200x256}}) {
    RunResult r = s.showpic({"extract", "P.EXE", "-o", std::string(adapter) + ".png", "--as-shown", adapter});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    format::DecodedPng png = format::decodePng(s.read(std::string(adapter) + ".png"));
    ASSERT_FALSE(png.indexed);
    EXPECT_EQ(png.rgb, display::asShown(parsed.header, parsed.palette, parsed.data, mode)) << adapter;
    EXPECT_EQ(png.rgb.width, display::screenModeInfo(mode).width);
    // 6-bit DAC colours: the two low bits repeat the top ones.
    format::Rgb c = png.rgb.at(3, 2);
    EXPECT_EQ(c.r & 3, c.r >> 6) << adapter;
  }
}

// A run of count 0 (0xC0 and a value byte) takes a position of its line
// and stores nothing, as the viewer draws it: C0 55 01 02 03 fills a
// four-pixel line with 1, 2, 3 and leaves the last pixel 0.
TEST(Extract, ShowsARunOfCountZeroAsTheViewerDrawsIt) {
  Scratch s;
  format::PictureHeader header;
  header.width = 4;
  header.height = 1;
  header.bytesPerLine = 4;
  header.bitsPerPixel = 8;
  header.encoding = showpic::layout::EncodingRunLength;
  const format::Palette palette = testPalette();
  const std::vector<uint8_t> data = {0xC0, 0x55, 0x01, 0x02, 0x03};
  s.write("Z.EXE", format::compose(showpic::viewerImage(), header, palette, data));
  RunResult stored = s.showpic({"extract", "Z.EXE", "-o", "z.png"});
  ASSERT_EQ(stored.exitCode, 0) << stored.err;
  format::DecodedPng png = format::decodePng(s.read("z.png"));
  EXPECT_EQ(png.indices.pixels, (std::vector<uint8_t>{1, 2, 3, 0}));
  RunResult shown = s.showpic({"extract", "Z.EXE", "-o", "shown.png", "--as-shown", "vga"});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  format::DecodedPng screen = format::decodePng(s.read("shown.png"));
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(screen.rgb.at(x, 0), display::shownThroughDac(palette[x < 3 ? x + 1 : 0])) << "pixel " << x;
}

TEST(Extract, RefusesWithoutWritingAnything) {
  Scratch s;
  s.write("DEEP.EXE", pictureFile(pattern(320, 200, 8), 8, EncodingChoice::Raw, testPalette()));
  std::vector<uint8_t> broken = pictureFile(pattern(16, 16, 8), 8, EncodingChoice::Raw, testPalette());
  broken[64 + 0x11] = 5;  // bitsPerPixel
  s.write("BROKEN.EXE", broken);
  std::vector<std::string> before = s.files();

  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  } cases[] = {
      {{"extract", "DEEP.EXE", "-o", "x.png", "--as-shown", "ega"}, 1, "the ega adapter cannot show an 8-bit picture"},
      {{"extract", "DEEP.EXE", "-o", "x.png", "--as-shown", "s3"}, 2, "s3"},
      {{"extract", "DEEP.EXE", "-o", "x.png", "--as-shown", "mda"},
       1,
       "the mda adapter shows no graphics (the viewer ends with \"No graphics card available\" and exit code 1)"},
      {{"extract", "BROKEN.EXE", "-o", "x.png"}, 1, "BROKEN.EXE: bitsPerPixel is 5"},
      {{"extract", "NONE.EXE", "-o", "x.png"}, 1, "cannot open NONE.EXE"},
      {{"extract", "DEEP.EXE", "-o", "missing/x.png"}, 1, "cannot write missing/x.png: No such file or directory"},
      {{"extract", "DEEP.EXE"}, 2, "--output is required"},
  };
  for (const Case& c : cases) {
    RunResult r = s.showpic(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1] << " " << r.err;
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    EXPECT_EQ(s.files(), before) << r.err;
  }
}

// Several pictures into a directory, each named from its input; one that
// cannot be read is named, and the others are still written.
TEST(Extract, WritesEachOfSeveralPicturesIntoADirectory) {
  Scratch s;
  s.write("A.EXE", pictureFile(pattern(64, 40, 8), 8, EncodingChoice::Raw, testPalette()));
  s.write("B.EXE", pictureFile(pattern(32, 20, 4), 4, EncodingChoice::RunLength, testPalette()));
  std::filesystem::create_directory(s.path("out"));
  RunResult r = s.showpic({"extract", "A.EXE", "NONE.EXE", "B.EXE", "-o", "out/"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.err,
            "showpic extract: error: cannot open NONE.EXE: No such file or directory\n"
            "showpic extract: error: 1 of 3 pictures were not extracted\n");
  EXPECT_EQ(format::decodePng(s.read("out/A.png")).indices.width, 64);
  EXPECT_EQ(format::decodePng(s.read("out/B.png")).indices.width, 32);
  EXPECT_FALSE(std::filesystem::exists(s.path("out/NONE.png")));

  const std::vector<std::string> before = s.files();
  for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"extract", "A.EXE", "B.EXE", "-o", "one.png"}, "with 2 inputs, the output must be a directory"},
           {{"extract", "A.EXE", "B.EXE", "-o", "missing/"}, "directory missing/ does not exist"},
           {{"extract", "A.EXE", "B.EXE", "-o", "out/"}, "out/A.png already exists"},
       }) {
    r = s.showpic(args);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(contains(r.err, message)) << r.err;
    EXPECT_EQ(s.files(), before);
  }
}

TEST(Extract, WritesToStandardOutput) {
  Scratch s;
  s.write("A.EXE", pictureFile(pattern(64, 40, 8), 8, EncodingChoice::Raw, testPalette()));
  RunResult r = s.showpic({"extract", "A.EXE", "-o", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(format::decodePng(std::vector<uint8_t>(r.out.begin(), r.out.end())).indices.pixels,
            pattern(64, 40, 8).pixels);
  EXPECT_EQ(s.files(), std::vector<std::string>{"A.EXE"});

  r = s.showpicOnTerminal({"extract", "A.EXE", "-o", "-"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(contains(r.err, "cannot write standard output: it is a terminal")) << r.err;
  EXPECT_EQ(r.out, "");
}

// A file whose data ends early gives the rows it holds, with a word.
TEST(Extract, WritesTheCompleteRowsOfAPictureCutShort) {
  Scratch s;
  const format::IndexedImage image = pattern(64, 40, 8);
  s.write("SHORT.EXE", cutShort(pictureFile(image, 8, EncodingChoice::Raw, testPalette()), 64 * 5 + 10));
  RunResult r = s.showpic({"extract", "SHORT.EXE", "-o", "short.png"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(contains(r.err, "showpic extract: warning: SHORT.EXE is cut short (picture data ends inside row 34"))
      << r.err;
  EXPECT_TRUE(contains(r.err, "): wrote its 34 complete rows of 40")) << r.err;
  const format::IndexedImage got = format::decodePng(s.read("short.png")).indices;
  EXPECT_EQ(got.height, 34);
  EXPECT_TRUE(std::equal(got.pixels.begin(), got.pixels.end(), image.pixels.begin()));

  r = s.showpic({"extract", "SHORT.EXE", "-o", "shown.png", "--as-shown", "vga"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(format::decodePng(s.read("shown.png")).rgb.height, 200);

  s.write("EMPTY.EXE", cutShort(pictureFile(image, 8, EncodingChoice::Raw, testPalette()), 64 * 40));
  r = s.showpic({"extract", "EMPTY.EXE", "-o", "empty.png"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(contains(r.err, "EMPTY.EXE: no row of the picture is complete")) << r.err;
  EXPECT_FALSE(std::filesystem::exists(s.path("empty.png")));
}

// A few megabytes of run-length data can claim 32767 x 32767 pixels, a
// gigabyte decoded: extract refuses to decode it as stored, and what an
// adapter shows of it is only the screen's rows.
TEST(Extract, RefusesAHugePictureAsStoredButShowsItsScreen) {
  Scratch s;
  constexpr int Side = 32767;
  format::PictureHeader h;
  h.width = h.height = Side;
  h.bitsPerPixel = 1;
  h.bytesPerLine = (Side + 7) / 8;
  h.encoding = showpic::layout::EncodingRunLength;
  const std::vector<uint8_t> line = format::encodeLine(std::vector<uint8_t>(static_cast<size_t>(h.bytesPerLine), 0));
  std::vector<uint8_t> data;
  for (int row = 0; row < Side; ++row) data.insert(data.end(), line.begin(), line.end());
  s.write("HUGE.EXE", format::compose(showpic::viewerImage(), h, testPalette(), data));
  RunResult r = s.showpic({"extract", "HUGE.EXE", "-o", "huge.png"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(contains(r.err, "the picture is 32767 x 32767, more than the 64 million pixels extract writes as stored"))
      << r.err;
  EXPECT_EQ(s.files(), std::vector<std::string>{"HUGE.EXE"});
  r = s.showpic({"extract", "HUGE.EXE", "-o", "shown.png", "--as-shown", "vga"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(format::decodePng(s.read("shown.png")).rgb.width, 640);
}

TEST(Extract, KeepsAnExistingFileUnlessForced) {
  Scratch s;
  s.write("P.EXE", pictureFile(pattern(32, 8, 4), 4, EncodingChoice::Raw, testPalette()));
  s.write("out.png", {'o', 'l', 'd'});
  RunResult r = s.showpic({"extract", "P.EXE", "-o", "out.png"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(contains(r.err, "out.png already exists (use --force to replace it)")) << r.err;
  EXPECT_EQ(s.read("out.png"), (std::vector<uint8_t>{'o', 'l', 'd'}));

  r = s.showpic({"extract", "P.EXE", "-o", "out.png", "--force"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(format::decodePng(s.read("out.png")).indices, pattern(32, 8, 4));
  // Nothing but the input and the output: no temporary file is left.
  EXPECT_EQ(s.files(), (std::vector<std::string>{"P.EXE", "out.png"}));
}

}  // namespace
}  // namespace showpic::cli::testing
