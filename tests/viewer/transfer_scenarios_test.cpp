// Picture data written byte by byte, shown by the real viewer: run-length
// lines whose last run overshoots, line lengths taken from the width or
// from bytesPerLine by the kind of picture, header fields the viewer must
// ignore, and the planes a planar picture writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/screen.h"
#include "dos/tools/viewer_image.h"
#include "format/compose.h"
#include "format/layout.h"
#include "port_log.h"
#include "tests/case_names.h"
#include "viewer_run.h"

namespace viewer_test {
namespace {

namespace layout = showpic::layout;

struct HandMade {
  format::PictureHeader header;
  std::vector<uint8_t> data;
  format::Palette palette;
};

HandMade handMade(int width, int height, int bitsPerPixel, int bytesPerLine, unsigned encoding,
                  std::vector<uint8_t> data) {
  HandMade picture;
  picture.header.width = width;
  picture.header.height = height;
  picture.header.bitsPerPixel = bitsPerPixel;
  picture.header.bytesPerLine = bytesPerLine;
  picture.header.encoding = encoding;
  picture.data = std::move(data);
  picture.palette = bitsPerPixel == 8 ? rampPalette() : standardEgaPalette();
  return picture;
}

std::vector<uint8_t> exeOf(const HandMade& picture) {
  return format::compose(showpic::viewerImage(), picture.header, picture.palette, picture.data);
}

// Pixel values of the top left corner, row by row; the rest of the screen
// holds value 0, as the mode set cleared it.
using Rows = std::vector<std::vector<int>>;

std::string cornerDifference(const pcsim::Image& screen, const format::Palette& palette, const Rows& rows) {
  return firstDifference(screen, [&](int x, int y) {
    const size_t row = static_cast<size_t>(y), column = static_cast<size_t>(x);
    const int value = row < rows.size() && column < rows[row].size() ? rows[row][column] : 0;
    return dacColour(palette[static_cast<size_t>(value)]);
  });
}

Session show(const std::vector<uint8_t>& exe, const char* tail = "") {
  RunOptions options;
  options.tail = tail;
  return runViewer(exe, options);
}

// Expands the bytes of a row's plane lines (plane 0 first) into pixel values.
std::vector<int> planarPixels(const std::vector<std::vector<uint8_t>>& planes, int width) {
  std::vector<int> pixels(static_cast<size_t>(width), 0);
  for (size_t p = 0; p < planes.size(); ++p)
    for (int x = 0; x < width; ++x)
      if (planes[p][static_cast<size_t>(x / 8)] & (0x80 >> (x % 8))) pixels[static_cast<size_t>(x)] |= 1 << p;
  return pixels;
}

// --- Data written byte by byte ----------------------------------------------------

struct DataCase {
  const char* name;
  HandMade picture;
  Rows shown;
};

void PrintTo(const DataCase& c, std::ostream* os) { *os << c.name; }

class HandMadeData : public testing::TestWithParam<DataCase> {};

TEST_P(HandMadeData, ShowsWhatItsCodesDecodeTo) {
  const DataCase& c = GetParam();
  const Session session = show(exeOf(c.picture));
  ASSERT_TRUE(session.held) << session.result.message << "\n" << session.events;
  EXPECT_EQ(cornerDifference(session.heldScreen, c.picture.palette, c.shown), "");
}

constexpr unsigned Rle = layout::EncodingRunLength;

// Plane lines of a 16-pixel-wide 4-bit picture, two bytes each; the third
// plane's run of five overshoots by three.
const std::vector<std::vector<uint8_t>> PlanarRow0 = {{0xFF, 0xFF}, {0x0F, 0x81}, {0x00, 0x00}, {0xAA, 0xAA}};
const std::vector<std::vector<uint8_t>> PlanarRow1 = {{0x55, 0x55}, {0x00, 0x00}, {0x00, 0x00}, {0x00, 0x00}};

INSTANTIATE_TEST_SUITE_P(RunLengthLines, HandMadeData,
                         testing::Values(
                             // Run of three, a literal, a run of two of which one fits: the
                             // next row starts right behind the run's value byte.
                             DataCase{"OvershootingRunByteColour",
                                      handMade(5, 2, 8, 5, Rle, {0xC3, 0x11, 0x22, 0xC2, 0x33, 0x44, 0x55, 0xC3, 0x66}),
                                      {{0x11, 0x11, 0x11, 0x22, 0x33}, {0x44, 0x55, 0x66, 0x66, 0x66}}},
                             DataCase{"RunAsLongAsTheLine",
                                      handMade(4, 2, 8, 4, Rle, {0xC4, 0x07, 0xC1, 0xC5, 0xC3, 0x09}),
                                      {{7, 7, 7, 7}, {0xC5, 9, 9, 9}}},
                             DataCase{"LongRunOnAShortLine",
                                      handMade(3, 2, 8, 3, Rle, {0xFF, 0x21, 0x01, 0x02, 0x03}),
                                      {{0x21, 0x21, 0x21}, {1, 2, 3}}},
                             DataCase{"OvershootingRunInAPlaneLine",
                                      handMade(16, 2, 4, 2, Rle,
                                               {0xC3, 0xFF, 0x0F, 0x81, 0xC5, 0x00, 0xC2, 0xAA,  // row 0
                                                0xC2, 0x55, 0xC2, 0x00, 0x00, 0x00, 0xC2, 0x00}),
                                      {planarPixels(PlanarRow0, 16), planarPixels(PlanarRow1, 16)}}),
                         test_cases::ByName());

// --- Runs of count 0: the screen and the host's decoder agree --------------------

// A run of count 0 stores nothing and takes one position of its line (the
// line ends a code sooner; the bytes after the run stay where they go).
// The held screen is the picture exactly as the host's decoder shows it
// on that adapter, also where the line is clipped to the screen.
struct ZeroRunCase {
  const char* name;
  const char* adapter;
  HandMade picture;
  showpic::display::ScreenMode mode;
};

void PrintTo(const ZeroRunCase& c, std::ostream* os) { *os << c.name; }

class ZeroRuns : public testing::TestWithParam<ZeroRunCase> {};

TEST_P(ZeroRuns, ShowWhatTheHostDecodes) {
  const ZeroRunCase& c = GetParam();
  RunOptions options;
  options.adapter = c.adapter;
  const Session session = runViewer(exeOf(c.picture), options);
  ASSERT_TRUE(session.held) << session.result.message << "\n" << session.events;
  const format::RgbImage host = showpic::display::asShown(c.picture.header, c.picture.palette, c.picture.data, c.mode);
  ASSERT_EQ(session.heldScreen.width, host.width);
  ASSERT_EQ(session.heldScreen.height, host.height);
  EXPECT_EQ(firstDifference(session.heldScreen,
                            [&](int x, int y) {
                              const format::Rgb colour = host.at(x, y);
                              return pcsim::Rgb{colour.r, colour.g, colour.b};
                            }),
            "");
}

// A line of 400 bytes on the 320-byte screen: a run of count 0, then 399
// pixel bytes, of which the screen shows the first 320.
std::vector<uint8_t> zeroRunThenBytes(int bytes) {
  std::vector<uint8_t> data = {0xC0, 0x55};
  for (int i = 0; i < bytes; ++i) data.push_back(static_cast<uint8_t>(1 + i % 0xBE));
  return data;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, ZeroRuns, testing::Values(
    ZeroRunCase{"FourPixels", "vga", handMade(4, 1, 8, 4, Rle, {0xC0, 0x55, 0x01, 0x02, 0x03}),
                showpic::display::ScreenMode::Vga320x200x256},
    ZeroRunCase{"BeforeARunAndBetweenRows", "vga",
                handMade(6, 2, 8, 6, Rle, {0x07, 0xC0, 0x55, 0xC9, 0x08, 0xC0, 0x00, 0xC0, 0x00, 0x09, 0x0A, 0x0B, 0x0C}),
                showpic::display::ScreenMode::Vga320x200x256},
    ZeroRunCase{"ClippedLine", "vga", handMade(400, 1, 8, 400, Rle, zeroRunThenBytes(399)),
                showpic::display::ScreenMode::Vga320x200x256},
    ZeroRunCase{"PlaneLines", "vga",
                handMade(16, 1, 2, 2, Rle, {0xC0, 0x00, 0xFF, 0x81, 0xC2, 0x3C}),
                showpic::display::ScreenMode::Vga640x480x16}),
    test_cases::ByName());
// clang-format on

// --- Line lengths and ignored header fields ---------------------------------------

constexpr unsigned Raw = layout::EncodingRaw;

INSTANTIATE_TEST_SUITE_P(LineLengths, HandMadeData,
                         testing::Values(
                             // A byte-per-pixel row is bytesPerLine long, and all of it fits the
                             // screen, so the bytes past the width show too.
                             DataCase{"BytePerPixelRowIsBytesPerLineLong",
                                      handMade(3, 2, 8, 5, Raw, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
                                      {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}},
                             DataCase{"BytePerPixelRunLengthRowIsBytesPerLineLong",
                                      handMade(2, 2, 8, 4, Rle, {0xC4, 0x03, 0x01, 0xC3, 0x02}),
                                      {{3, 3, 3, 3}, {1, 2, 2, 2}}}),
                         test_cases::ByName());

// Header fields the viewer does not read, or reads only for some kinds of
// picture, patched into a file after it was made.
struct PatchCase {
  const char* name;
  void (*patch)(format::PictureHeader&);
};

void PrintTo(const PatchCase& c, std::ostream* os) { *os << c.name; }

class IgnoredField : public testing::TestWithParam<PatchCase> {};

// The same picture as made, patched: both must look the same.
TEST_P(IgnoredField, LeavesThePictureAsItWas) {
  for (const format::EncodingChoice encoding : {format::EncodingChoice::Raw, format::EncodingChoice::RunLength}) {
    const Picture picture = makePicture(100, 60, 4, encoding, [](int x, int y) { return x / 5 + y; });
    std::vector<uint8_t> exe = viewer_test::exeOf(picture);
    format::PictureHeader patched = picture.header;
    patched.dataOffset = 0x287E;
    GetParam().patch(patched);
    if (encoding == format::EncodingChoice::RunLength && patched.encoding != layout::EncodingRunLength) continue;
    format::writeHeaderFields(std::span(exe).subspan(layout::ExeHeaderBytes), patched);
    const Session session = show(exe);
    ASSERT_TRUE(session.held) << session.result.message << "\n" << session.events;
    EXPECT_EQ(firstDifference(session.heldScreen,
                              [&](int x, int y) {
                                const int value = x < 100 && y < 60 ? picture.image.at(x, y) : 0;
                                return dacColour(picture.palette[static_cast<size_t>(value)]);
                              }),
              "")
        << (encoding == format::EncodingChoice::Raw ? "raw" : "run-length");
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Header, IgnoredField, testing::Values(
    PatchCase{"DataOffsetZero", [](format::PictureHeader& h) { h.dataOffset = 0; }},
    PatchCase{"DataOffsetAnywhere", [](format::PictureHeader& h) { h.dataOffset = 0x1234; }},
    PatchCase{"DataOffsetAtTheTop", [](format::PictureHeader& h) { h.dataOffset = 0xFFFF; }},
    PatchCase{"PlanarBytesPerLineTooSmall", [](format::PictureHeader& h) { h.bytesPerLine = 1; }},
    PatchCase{"PlanarBytesPerLineTooLarge", [](format::PictureHeader& h) { h.bytesPerLine = 400; }},
    PatchCase{"SignatureAndVersion", [](format::PictureHeader& h) { h.signature = 0; h.versionMajor = 9; h.versionMinor = 9; }},
    PatchCase{"ReservedAndCreator", [](format::PictureHeader& h) { h.reserved.fill(0xEE); h.creatorText.fill('Z'); }},
    // Any encoding but run-length is raw.
    PatchCase{"EncodingZeroIsRaw", [](format::PictureHeader& h) { if (!h.isRunLength()) h.encoding = 0; }},
    PatchCase{"EncodingThreeIsRaw", [](format::PictureHeader& h) { if (!h.isRunLength()) h.encoding = 3; }},
    PatchCase{"EncodingAllOnesIsRaw", [](format::PictureHeader& h) { if (!h.isRunLength()) h.encoding = 0xFFFF; }}),
    test_cases::ByName());
// clang-format on

// --- The planes a planar picture writes ----------------------------------------------

struct PlaneCase {
  int bitsPerPixel;
  std::vector<unsigned> masksPerRow;
};

void PrintTo(const PlaneCase& c, std::ostream* os) { *os << c.bitsPerPixel << " bits"; }

class PlanesWritten : public testing::TestWithParam<PlaneCase> {};

TEST_P(PlanesWritten, AreThePicturesOwnEachRowThenAllAgain) {
  const PlaneCase& c = GetParam();
  constexpr int RowCount = 6;
  const Picture picture =
      makePicture(40, RowCount, c.bitsPerPixel, format::EncodingChoice::RunLength, [](int x, int y) { return x + y; });
  const Session session = show(viewer_test::exeOf(picture));
  ASSERT_TRUE(session.held) << session.result.message;
  std::vector<unsigned> expected;
  for (int row = 0; row < RowCount; ++row) expected.insert(expected.end(), c.masksPerRow.begin(), c.masksPerRow.end());
  // All planes again once the picture is in.
  if (!c.masksPerRow.empty()) expected.push_back(0x0F);
  // The Map Mask, register 2 of the sequencer.
  EXPECT_EQ(indexedWrites(portWrites(session.events), 0x3C4, 0x02), expected);
}

INSTANTIATE_TEST_SUITE_P(Planar, PlanesWritten,
                         testing::Values(PlaneCase{2, {1, 2}}, PlaneCase{3, {1, 2, 4}}, PlaneCase{4, {1, 2, 4, 8}},
                                         // A one-bit line goes to every plane at once.
                                         PlaneCase{1, {}}),
                         [](const testing::TestParamInfo<PlaneCase>& testCase) {
                           return std::to_string(testCase.param.bitsPerPixel) + "Bits";
                         });

// --- Rows as long as the format allows --------------------------------------------

// The data is read through a 16-bit offset that each row starts afresh, so
// rows of up to 32,760 bytes follow one another over far more than 64 KB.
struct LongRowCase {
  const char* name;
  const char* adapter;
  int width, height, bitsPerPixel;
  format::EncodingChoice encoding;
};

void PrintTo(const LongRowCase& c, std::ostream* os) { *os << c.name; }

class LongRows : public testing::TestWithParam<LongRowCase> {};

TEST_P(LongRows, FollowOneAnother) {
  const LongRowCase& c = GetParam();
  // Values below C0h, so that run-length rows stay within the limit.
  const Picture picture = makePicture(c.width, c.height, c.bitsPerPixel, c.encoding,
                                      [](int x, int y) { return (x / 5 + 7 * y + (x >> 12)) % 0xC0; });
  RunOptions options;
  options.adapter = c.adapter;
  const Session session = runViewer(viewer_test::exeOf(picture), options);
  ASSERT_TRUE(session.held) << session.result.message << "\n" << session.events;
  EXPECT_EQ(pictureDifference(session.heldScreen, picture, Colours::Dac), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Limits, LongRows, testing::Values(
    LongRowCase{"BytePerPixelRaw32760", "vga", 32760, 6, 8, format::EncodingChoice::Raw},
    LongRowCase{"BytePerPixelRunLength", "vga", 32760, 6, 8, format::EncodingChoice::RunLength},
    LongRowCase{"BankedRaw32760", "paradise", 32760, 5, 8, format::EncodingChoice::Raw},
    LongRowCase{"PlanarWidest", "vga", 32767, 6, 4, format::EncodingChoice::Raw},
    LongRowCase{"PlanarWidestRunLength", "vga", 32767, 6, 4, format::EncodingChoice::RunLength}),
    test_cases::ByName());
// clang-format on

}  // namespace
}  // namespace viewer_test
