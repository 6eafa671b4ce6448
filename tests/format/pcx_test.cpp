#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "format/pcx.h"
#include "format/run_length.h"
#include "test_files.h"

namespace showpic::format {
namespace {

using testing::patternImage;
using testing::putLe16;
using testing::rampPalette;

// Writes a PCX file the way common writers do: every scan line (plane line)
// run-length coded by itself, the 256-colour palette at the end.
std::vector<uint8_t> pcxFile(const IndexedImage& image, int bitsPerPlane, int planes, const Palette& palette) {
  std::vector<uint8_t> f(128, 0);
  f[0] = 0x0A;
  f[1] = 5;
  f[2] = 1;
  f[3] = static_cast<uint8_t>(bitsPerPlane);
  putLe16(f, 8, static_cast<unsigned>(image.width - 1));
  putLe16(f, 10, static_cast<unsigned>(image.height - 1));
  for (int i = 0; i < 16; ++i) {
    f[16 + 3 * i] = palette[i].r;
    f[17 + 3 * i] = palette[i].g;
    f[18 + 3 * i] = palette[i].b;
  }
  f[65] = static_cast<uint8_t>(planes);
  unsigned bytesPerLine = (static_cast<unsigned>(image.width * bitsPerPlane) + 15) / 16 * 2;  // even, as PCX wants
  putLe16(f, 66, bytesPerLine);
  for (int y = 0; y < image.height; ++y)
    for (int p = 0; p < planes; ++p) {
      std::vector<uint8_t> line(bytesPerLine, 0);
      for (int x = 0; x < image.width; ++x) {
        unsigned sample = image.at(x, y) >> (p * bitsPerPlane) & ((1u << bitsPerPlane) - 1);
        size_t bit = static_cast<size_t>(x * bitsPerPlane);
        line[bit / 8] = static_cast<uint8_t>(line[bit / 8] | sample << (8 - bitsPerPlane - bit % 8));
      }
      appendEncodedLine(line, f);
    }
  if (bitsPerPlane == 8) {
    f.push_back(0x0C);
    for (const Rgb& c : palette) f.insert(f.end(), {c.r, c.g, c.b});
  }
  return f;
}

struct PcxCase {
  std::string name;
  int width, height, bitsPerPlane, planes;
  friend void PrintTo(const PcxCase& c, std::ostream* os) { *os << c.name; }
};

class PcxRead : public ::testing::TestWithParam<PcxCase> {};

TEST_P(PcxRead, GivesThePixelsAndPalette) {
  const PcxCase& c = GetParam();
  int bits = c.bitsPerPlane * c.planes;
  IndexedImage image = patternImage(c.width, c.height, bits);
  Palette palette = rampPalette();
  PcxPicture pcx = readPcx(pcxFile(image, c.bitsPerPlane, c.planes, palette));
  EXPECT_EQ(pcx.bitsPerPixel, bits);
  EXPECT_EQ(pcx.image, image);
  size_t entries = bits == 8 ? 256 : 16;
  for (size_t i = 0; i < entries; ++i) EXPECT_EQ(pcx.palette[i], palette[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Layouts, PcxRead,
                         ::testing::Values(PcxCase{"Colours256", 37, 11, 8, 1},
                                           PcxCase{"Colours16InFourPlanes", 45, 9, 1, 4},
                                           PcxCase{"Colours8InThreePlanes", 20, 3, 1, 3},
                                           PcxCase{"TwoColours", 13, 7, 1, 1},
                                           PcxCase{"Colours16Packed", 9, 4, 4, 1}),
                         [](const auto& info) { return info.param.name; });

TEST(Pcx, TwoColourFilesWithoutAColourMapAreBlackAndWhite) {
  PcxPicture pcx = readPcx(pcxFile(patternImage(16, 2, 1), 1, 1, Palette{}));
  EXPECT_EQ(pcx.palette[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(pcx.palette[1], (Rgb{0xFF, 0xFF, 0xFF}));
}

TEST(Pcx, RunsMayContinueIntoTheNextLine) {
  IndexedImage flat(4, 3, 9);
  std::vector<uint8_t> f = pcxFile(flat, 8, 1, rampPalette());
  // Replace the data with one run covering all three 4-byte lines.
  std::vector<uint8_t> palette(f.end() - 769, f.end());
  f.resize(128);
  f.insert(f.end(), {0xCC, 9});
  f.insert(f.end(), palette.begin(), palette.end());
  EXPECT_EQ(readPcx(f).image, flat);
}

struct PcxBrokenCase {
  std::string name;
  std::function<void(std::vector<uint8_t>&)> damage;
  std::string message;
  friend void PrintTo(const PcxBrokenCase& c, std::ostream* os) { *os << c.name; }
};

class PcxBroken : public ::testing::TestWithParam<PcxBrokenCase> {};

TEST_P(PcxBroken, FailsClearly) {
  std::vector<uint8_t> f = pcxFile(patternImage(30, 10, 8), 8, 1, rampPalette());
  ASSERT_NO_THROW(readPcx(f));
  GetParam().damage(f);
  try {
    readPcx(f);
    FAIL() << "read a broken file";
  } catch (const PcxError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PcxBroken,
    ::testing::Values(
        PcxBrokenCase{"ShortHeader", [](auto& f) { f.resize(100); }, "shorter than its 128-byte header"},
        PcxBrokenCase{"NotPcx", [](auto& f) { f[0] = 0x89; }, "not a PCX file"},
        PcxBrokenCase{"UnknownEncoding", [](auto& f) { f[2] = 7; }, "encoding 7"},
        PcxBrokenCase{"TrueColour", [](auto& f) { f[65] = 3; }, "8 bit(s) in 3 plane(s)"},
        PcxBrokenCase{"EmptyPicture", [](auto& f) { putLe16(f, 4, 40); }, "is empty"},
        PcxBrokenCase{"HugePicture", [](auto& f) { putLe16(f, 8, 0x7FFF); putLe16(f, 10, 0x7FFF); },
                      "too large"},
        PcxBrokenCase{"LineTooShort", [](auto& f) { putLe16(f, 66, 29); }, "bytes per line is 29"},
        PcxBrokenCase{"NoPalette", [](auto& f) { f[f.size() - 769] = 0; }, "no palette"},
        PcxBrokenCase{"DataEndsEarly", [](auto& f) { f.erase(f.begin() + 200, f.end() - 769); }, "ends inside row"}),
    [](const auto& info) { return info.param.name; });

TEST(Pcx, SurvivesEveryTruncation) {
  std::vector<uint8_t> good = pcxFile(patternImage(12, 5, 4), 1, 4, rampPalette());
  for (size_t length = 0; length < good.size(); ++length) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(length));
    EXPECT_THROW(readPcx(cut), PcxError) << "length " << length;
  }
}

}  // namespace
}  // namespace showpic::format
