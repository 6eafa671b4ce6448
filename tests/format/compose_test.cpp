#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dos/tools/viewer_image.h"
#include "format/compose.h"
#include "format/parse.h"
#include "test_files.h"
#include "tests/case_names.h"

namespace showpic::format {
namespace {

using testing::le16;
using testing::syntheticViewer;

Palette standardEgaPalette() {
  static const uint8_t levels[16][3] = {{0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
                                        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
                                        {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
                                        {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
  Palette p{};
  for (int i = 0; i < 16; ++i) p[i] = {levels[i][0], levels[i][1], levels[i][2]};
  return p;
}

PictureHeader rawHeader(int width, int height, int bytesPerLine, int bits) {
  PictureHeader h;
  h.width = width;
  h.height = height;
  h.bytesPerLine = bytesPerLine;
  h.bitsPerPixel = bits;
  h.encoding = 1;
  return h;
}

std::vector<uint8_t> numberedBytes(size_t n) {
  std::vector<uint8_t> data(n);
  for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(i * 31 + i / 256);
  return data;
}

// The worked example: a 640 x 480 raw picture of 4 bits per pixel behind a
// viewer that ends at 0x267E.
TEST(Compose, SixteenColourVgaPictureMatchesTheLayoutByteForByte) {
  std::vector<uint8_t> viewer = syntheticViewer(0x267E);
  std::vector<uint8_t> data = numberedBytes(153600);
  Palette palette = standardEgaPalette();
  palette[200] = {1, 2, 3};  // unused by a 16-colour picture: stored as zero
  std::vector<uint8_t> file = compose(viewer, rawHeader(640, 480, 80, 4), palette, data);

  ASSERT_EQ(file.size(), 164032u);
  // Executable header.
  EXPECT_EQ(file[0], 'M');
  EXPECT_EQ(file[1], 'Z');
  EXPECT_EQ(le16(file, 0x02), 192u);     // bytes in the last page
  EXPECT_EQ(le16(file, 0x04), 321u);     // pages
  EXPECT_EQ(le16(file, 0x06), 0u);       // relocations
  EXPECT_EQ(le16(file, 0x08), 4u);       // header paragraphs
  EXPECT_EQ(le16(file, 0x0A), 0u);       // minimum extra
  EXPECT_EQ(le16(file, 0x0C), 0xFFFFu);  // maximum extra
  EXPECT_EQ(le16(file, 0x0E), 0x0268u);  // SS
  EXPECT_EQ(le16(file, 0x10), 0x0200u);  // SP
  EXPECT_EQ(le16(file, 0x12), 0u);       // checksum
  EXPECT_EQ(le16(file, 0x14), 0u);       // IP
  EXPECT_EQ(le16(file, 0x16), 0u);       // CS
  EXPECT_EQ(le16(file, 0x18), 0x40u);    // relocation table
  EXPECT_EQ(le16(file, 0x1A), 0u);       // overlay
  for (size_t i = 0x1C; i < 0x40; ++i) EXPECT_EQ(file[i], 0) << "reserved byte " << i;

  // Picture header, at file offset 64 + image offset.
  const uint8_t* image = file.data() + 64;
  std::span<const uint8_t> img(image, file.size() - 64);
  EXPECT_EQ(img[0], 0xE9);
  EXPECT_EQ(le16(img, 0x01), 0x0333u);  // the viewer's own jump, untouched
  EXPECT_EQ(img[0x03], 0xCE);
  EXPECT_EQ(img[0x04], 0xA7);
  EXPECT_EQ(le16(img, 0x05), 1u);
  EXPECT_EQ(le16(img, 0x07), 5u);
  EXPECT_EQ(le16(img, 0x09), 0x287Eu);
  EXPECT_EQ(le16(img, 0x0B), 640u);
  EXPECT_EQ(le16(img, 0x0D), 480u);
  EXPECT_EQ(le16(img, 0x0F), 80u);
  EXPECT_EQ(le16(img, 0x11), 4u);
  EXPECT_EQ(le16(img, 0x13), 1u);
  for (size_t i = 0x15; i < 0x1D; ++i) EXPECT_EQ(img[i], 0) << "reserved byte " << i;
  char creator[25] = "showpic";
  EXPECT_EQ(std::memcmp(&img[0x1D], creator, 25), 0);

  // Palette: the 16 colours, then zeros.
  for (int i = 0; i < 256; ++i) {
    Rgb expected = i < 16 ? palette[i] : Rgb{};
    EXPECT_EQ((Rgb{img[0x36 + 3 * i], img[0x37 + 3 * i], img[0x38 + 3 * i]}), expected) << "entry " << i;
  }
  // The viewer's code is copied unchanged, then 2 fill bytes and the stack.
  EXPECT_TRUE(std::equal(viewer.begin() + 0x336, viewer.end(), img.begin() + 0x336));
  for (size_t i = 0x267E; i < 0x2880; ++i) ASSERT_EQ(img[i], 0) << "fill or stack byte " << i;
  // The data from file offset 0x28C0 to the end.
  EXPECT_TRUE(std::equal(data.begin(), data.end(), file.begin() + 0x28C0));
}

struct LengthCase {
  size_t viewerEnd;
  size_t dataBytes;  // a one-bit picture 64 pixels wide: 8 bytes a row
  friend void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << "viewerEnd " << c.viewerEnd << ", " << c.dataBytes << " data bytes";
  }
};

class ComposeLengths : public ::testing::TestWithParam<LengthCase> {};

// Sizes derived here with plain arithmetic, not the library's helpers.
TEST_P(ComposeLengths, HeaderFieldsFollowFromTheSizes) {
  const LengthCase c = GetParam();
  std::vector<uint8_t> viewer = syntheticViewer(c.viewerEnd);
  std::vector<uint8_t> data = numberedBytes(c.dataBytes);
  std::vector<uint8_t> file = compose(viewer, rawHeader(64, static_cast<int>(c.dataBytes / 8), 8, 1), Palette{}, data);

  size_t dataStart = c.viewerEnd + 512;
  while (dataStart % 16 != 0) ++dataStart;
  size_t size = 64 + dataStart + c.dataBytes;
  ASSERT_EQ(file.size(), size);
  EXPECT_EQ(le16(file, 0x02), size % 512);
  EXPECT_EQ(le16(file, 0x04), size / 512 + (size % 512 != 0 ? 1 : 0));
  EXPECT_EQ(le16(file, 0x0E) * 16 + le16(file, 0x10), dataStart);
  EXPECT_EQ(le16(file, 64 + 0x09), c.viewerEnd + 512);
  for (size_t i = 64 + c.viewerEnd; i < 64 + dataStart; ++i) ASSERT_EQ(file[i], 0) << "byte " << i;
  EXPECT_TRUE(std::equal(data.begin(), data.end(), file.begin() + static_cast<long>(64 + dataStart)));
}

INSTANTIATE_TEST_SUITE_P(Lengths, ComposeLengths,
                         ::testing::Values(LengthCase{0x267E, 8 * 100},  // two bytes of fill
                                           LengthCase{0x2680, 8 * 100},  // already aligned: no fill
                                           LengthCase{0x400, 448},       // aligned, file a whole number of pages
                                           LengthCase{0x337, 8},         // the shortest viewer, 15 bytes of fill
                                           LengthCase{0x1FF1, 8 * 4000}  // 15 bytes of fill, a larger picture
                                           ));

struct ComposeErrorCase {
  std::string name;
  size_t viewerLength;
  PictureHeader header;
  size_t dataBytes;
  std::string message;  // a part of the error text
  friend void PrintTo(const ComposeErrorCase& c, std::ostream* os) { *os << c.name; }
};

class ComposeErrors : public ::testing::TestWithParam<ComposeErrorCase> {};

TEST_P(ComposeErrors, RefusesWithAClearMessage) {
  const ComposeErrorCase& c = GetParam();
  std::vector<uint8_t> viewer = syntheticViewer(c.viewerLength);
  try {
    compose(viewer, c.header, Palette{}, std::vector<uint8_t>(c.dataBytes, 0x11));
    FAIL() << "composed a file";
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

PictureHeader runLength(PictureHeader h) {
  h.encoding = 2;
  return h;
}
PictureHeader withEncoding(PictureHeader h, unsigned encoding) {
  h.encoding = encoding;
  return h;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ComposeErrors,
    ::testing::Values(
        ComposeErrorCase{"ViewerTooShort", 0x335, rawHeader(8, 1, 1, 1), 1, "too short"},
        ComposeErrorCase{"ViewerTooLong", 0x8000, rawHeader(8, 1, 1, 1), 1, "64 KB"},
        ComposeErrorCase{"BitsFive", 0x400, rawHeader(8, 1, 1, 5), 5, "bitsPerPixel is 5"},
        ComposeErrorCase{"BitsZero", 0x400, rawHeader(8, 1, 1, 0), 1, "bitsPerPixel is 0"},
        ComposeErrorCase{"WidthZero", 0x400, rawHeader(0, 1, 1, 1), 1, "width is 0"},
        ComposeErrorCase{"WidthTooLarge", 0x400, rawHeader(32768, 1, 4096, 1), 4096, "width is 32768"},
        ComposeErrorCase{"HeightNegative", 0x400, rawHeader(8, -1, 1, 1), 0, "height is -1"},
        ComposeErrorCase{"BytesPerLineShort", 0x400, rawHeader(100, 1, 99, 8), 99, "bytesPerLine is 99"},
        ComposeErrorCase{"BytesPerLineNegative", 0x400, rawHeader(8, 1, -2, 1), 0, "bytesPerLine is -2"},
        ComposeErrorCase{"PlanarBytesPerLineWrong", 0x400, rawHeader(636, 1, 79, 4), 320, "plane line length, 80"},
        ComposeErrorCase{"RawRowOverLimit", 0x400, rawHeader(32761, 1, 32761, 8), 32761, "at most 32760"},
        ComposeErrorCase{"EncodingThree", 0x400, withEncoding(rawHeader(8, 1, 1, 1), 3), 1, "encoding is 3"},
        ComposeErrorCase{"RawDataShort", 0x400, rawHeader(8, 10, 1, 1), 9, "inside row 9"},
        ComposeErrorCase{"RawDataLong", 0x400, rawHeader(8, 10, 1, 1), 11, "1 bytes beyond its 10 rows"},
        // 0x11 bytes are single pixel codes: 10 of them fill two 5-byte lines.
        ComposeErrorCase{"RunLengthShort", 0x400, runLength(rawHeader(5, 3, 5, 8)), 10, "inside row 2"},
        ComposeErrorCase{"RunLengthLong", 0x400, runLength(rawHeader(5, 1, 5, 8)), 6, "beyond its 1 rows"}),
    test_cases::ByName());

TEST(Compose, RefusesAViewerWithoutAnEntryJump) {
  std::vector<uint8_t> viewer = syntheticViewer(0x400);
  viewer[0] = 0xEB;
  EXPECT_THROW(compose(viewer, rawHeader(8, 1, 1, 1), Palette{}, std::vector<uint8_t>{0}), FormatError);
  viewer = syntheticViewer(0x400);
  viewer[1] = 0x00;  // jumps to 3, into the header
  viewer[2] = 0x00;
  EXPECT_THROW(compose(viewer, rawHeader(8, 1, 1, 1), Palette{}, std::vector<uint8_t>{0}), FormatError);
}

TEST(Compose, RefusesARunLengthRowOverTheLimit) {
  // 20,000 pixels that alternate above 0xC0 take two code bytes each.
  PictureHeader h = runLength(rawHeader(20000, 1, 20000, 8));
  std::vector<uint8_t> codes;
  for (int i = 0; i < 20000; ++i) {
    codes.push_back(0xC1);
    codes.push_back(static_cast<uint8_t>(0xC2 + i % 2));
  }
  try {
    compose(syntheticViewer(0x400), h, Palette{}, codes);
    FAIL() << "composed a file";
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("row 0 takes 40000 bytes"), std::string::npos) << e.what();
  }
}

// The viewer this project builds takes a picture like any other image.
TEST(Compose, TheRealViewerImageTakesAPicture) {
  std::span<const uint8_t> viewer = showpic::viewerImage();
  ASSERT_NO_THROW(validateViewerImage(viewer));
  std::vector<uint8_t> data = numberedBytes(640 * 200 / 8);
  std::vector<uint8_t> file = compose(viewer, rawHeader(640, 200, 80, 1), Palette{}, data);
  size_t dataStart = (viewer.size() + 512 + 15) / 16 * 16;
  ASSERT_EQ(file.size(), 64 + dataStart + data.size());
  EXPECT_EQ(le16(file, 0x0E) * 16 + 512, dataStart);
  // Everything behind the header and palette is the viewer, unchanged.
  EXPECT_TRUE(std::equal(viewer.begin() + 0x336, viewer.end(), file.begin() + 64 + 0x336));
  EXPECT_TRUE(std::equal(viewer.begin(), viewer.begin() + 3, file.begin() + 64));  // its entry jump
  ParsedPicture p = parse(file);
  ASSERT_TRUE(p.viewerEnd.has_value());
  EXPECT_EQ(*p.viewerEnd, viewer.size());
  EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
}

}  // namespace
}  // namespace showpic::format
