#include <gtest/gtest.h>

#include <string>

#include "format/codec.h"
#include "test_files.h"
#include "tests/case_names.h"

namespace showpic::format {
namespace {

using testing::patternImage;

struct CodecCase {
  std::string name;
  int width, height, bits;
  friend void PrintTo(const CodecCase& c, std::ostream* os) { *os << c.name; }
};

class CodecRoundTrip : public ::testing::TestWithParam<CodecCase> {};

TEST_P(CodecRoundTrip, EveryEncodingDecodesToThePicture) {
  const CodecCase& c = GetParam();
  IndexedImage image = patternImage(c.width, c.height, c.bits);
  for (EncodingChoice choice : {EncodingChoice::Raw, EncodingChoice::RunLength, EncodingChoice::Smaller}) {
    EncodedPicture e = encodePicture(image, c.bits, choice);
    EXPECT_EQ(e.header.width, c.width);
    EXPECT_EQ(e.header.height, c.height);
    EXPECT_EQ(e.header.bitsPerPixel, c.bits);
    EXPECT_EQ(decodePicture(e.header, e.data), image) << static_cast<int>(choice);
    DataScan scan = scanData(e.header, e.data);
    EXPECT_TRUE(scan.complete(e.header));
    EXPECT_EQ(scan.bytesUsed, e.data.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, CodecRoundTrip,
                         ::testing::Values(CodecCase{"OneBitOddWidth", 13, 5, 1}, CodecCase{"OneBitWide", 720, 3, 1},
                                           CodecCase{"TwoBit", 9, 4, 2}, CodecCase{"ThreeBit", 15, 6, 3},
                                           CodecCase{"FourBit636", 636, 3, 4}, CodecCase{"EightBit", 321, 4, 8},
                                           CodecCase{"SinglePixel", 1, 1, 8}),
                         test_cases::ByName());

TEST(Codec, PacksPlanesWithBitSevenLeftmost) {
  IndexedImage image(10, 1);
  for (int x = 0; x < 8; ++x) image.at(x, 0) = static_cast<uint8_t>(x);  // 0..7
  image.at(8, 0) = 0xF;
  image.at(9, 0) = 0x8;
  EncodedPicture e = encodePicture(image, 4, EncodingChoice::Raw);
  EXPECT_EQ(e.header.bytesPerLine, 2);
  // Plane p holds bit p of each pixel; two bytes a plane line.
  EXPECT_EQ(e.data, (std::vector<uint8_t>{0x55, 0x80, 0x33, 0x80, 0x0F, 0x80, 0x00, 0xC0}));

  IndexedImage mono(10, 1);
  mono.at(0, 0) = mono.at(7, 0) = mono.at(9, 0) = 1;
  e = encodePicture(mono, 1, EncodingChoice::Raw);
  EXPECT_EQ(e.data, (std::vector<uint8_t>{0x81, 0x40}));
}

TEST(Codec, SmallerPicksRunLengthForFlatPicturesAndRawForNoise) {
  IndexedImage flat(320, 10, 7);
  EXPECT_EQ(encodePicture(flat, 8, EncodingChoice::Smaller).header.encoding, 2u);
  IndexedImage noise(320, 10);
  for (size_t i = 0; i < noise.pixels.size(); ++i) noise.pixels[i] = static_cast<uint8_t>(0xC0 + i * 7 % 63);
  EncodedPicture e = encodePicture(noise, 8, EncodingChoice::Smaller);
  EXPECT_EQ(e.header.encoding, 1u);
  EXPECT_EQ(e.data.size(), 3200u);
}

TEST(Codec, RunLengthRowsOverTheLimitFallBackToRaw) {
  IndexedImage image(20000, 2);
  for (int x = 0; x < image.width; ++x) image.at(x, 1) = static_cast<uint8_t>(0xC1 + x % 2);
  EXPECT_THROW(encodePicture(image, 8, EncodingChoice::RunLength), FormatError);
  // Row 0 is one long run, but row 1 would take 40,000 bytes run-length.
  EXPECT_EQ(encodePicture(image, 8, EncodingChoice::Smaller).header.encoding, 1u);
}

TEST(Codec, RefusesPixelValuesTheDepthCannotHold) {
  IndexedImage image(4, 2);
  image.at(3, 1) = 16;
  try {
    encodePicture(image, 4, EncodingChoice::Raw);
    FAIL();
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("pixel (3, 1) has value 16"), std::string::npos) << e.what();
  }
  EXPECT_THROW(encodePicture(IndexedImage(0, 3), 8, EncodingChoice::Raw), FormatError);
  EXPECT_THROW(encodePicture(IndexedImage(4, 2), 6, EncodingChoice::Raw), FormatError);
}

// The viewer copies whole stored lines: padding bits of a one-bit line and
// bytes beyond the width of a byte-per-pixel line reach the screen.
TEST(Codec, StoredLinesIncludeWhatLiesBeyondTheWidth) {
  PictureHeader h;
  h.width = 10;
  h.height = 1;
  h.bytesPerLine = 3;
  h.bitsPerPixel = 1;
  std::vector<uint8_t> data = {0xFF, 0xC0, 0x81};
  IndexedImage picture = decodePicture(h, data);
  IndexedImage lines = decodePicture(h, data, Extent::StoredLines);
  EXPECT_EQ(picture.width, 10);
  ASSERT_EQ(lines.width, 24);
  EXPECT_EQ(lines.at(9, 0), 1);
  EXPECT_EQ(lines.at(10, 0), 0);
  EXPECT_EQ(lines.at(16, 0), 1);
  EXPECT_EQ(lines.at(23, 0), 1);

  h.bitsPerPixel = 4;  // planar: whole bytes of (10 + 7) / 8 = 2, bytesPerLine ignored
  data = {0x00, 0x40, 0, 0, 0, 0, 0, 0};
  lines = decodePicture(h, data, Extent::StoredLines);
  ASSERT_EQ(lines.width, 16);
  EXPECT_EQ(lines.at(9, 0), 1);
}

TEST(Codec, RunLengthRowsAdvanceByTheirCodes) {
  // Two rows of 4 pixels: row 0's last run overshoots by 3.
  PictureHeader h;
  h.width = 4;
  h.height = 2;
  h.bytesPerLine = 4;
  h.bitsPerPixel = 8;
  h.encoding = 2;
  std::vector<uint8_t> data = {0x01, 0xC6, 0x02, 0xC4, 0x03};
  IndexedImage image = decodePicture(h, data);
  EXPECT_EQ(image.pixels, (std::vector<uint8_t>{1, 2, 2, 2, 3, 3, 3, 3}));
  DataScan scan = scanData(h, data);
  EXPECT_EQ(scan.longestRow, 0);
  EXPECT_EQ(scan.longestRowBytes, 3u);

  data.pop_back();
  DecodedPicture partial = decodeAvailableRows(h, data);
  EXPECT_EQ(partial.scan.completeRows, 1);
  EXPECT_NE(partial.scan.problem.find("inside row 1"), std::string::npos) << partial.scan.problem;
  EXPECT_THROW(decodePicture(h, data), FormatError);
}

}  // namespace
}  // namespace showpic::format
