#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "format/pcx.h"
#include "format/run_length.h"
#include "test_files.h"

namespace showpic::format {
namespace {

using testing::patternImage;
using testing::pcxFile;
using testing::putLe16;
using testing::rampPalette;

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
        PcxBrokenCase{"DataEndsEarly", [](auto& f) { f.erase(f.begin() + 200, f.end() - 769); }, "ends inside row"},
        // Lines of 64 KB in 32,768 rows: refused from the file's size, not
        // by trying to allocate the 2 GB its header describes.
        PcxBrokenCase{"RowsFarBeyondTheData", [](auto& f) { putLe16(f, 66, 0xFFFE); putLe16(f, 10, 0x7FFF); },
                      "ends inside row"},
        PcxBrokenCase{"RawRowsFarBeyondTheData",
                      [](auto& f) { f[2] = 0; putLe16(f, 66, 0xFFFE); putLe16(f, 10, 0x7FFF); }, "ends inside row"}),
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
