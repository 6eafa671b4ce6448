/*
 * Checks how a picture's colours and size turn into what a given adapter shows: the colour
 * conversions for EGA and the VGA DAC, the choice of screen mode, the wording for what is cut off,
 * and the pixels themselves. The table-driven suites turn a row into a PictureHeader and compare
 * the answer with the row. The pixel tests render a small or generated picture with asShown and
 * compare chosen points with palette colours sent through the same conversions that the first
 * tests pin to fixed values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "display/screen.h"
#include "tests/format/test_files.h"

namespace showpic::format {
namespace {

using namespace showpic::display;

struct EgaCase {
  Rgb colour;
  uint8_t ega;
  // The unary plus widens uint8_t to int, so a failing row reads "rgb 170,85,0 -> 20" instead of
  // raw characters. GoogleTest finds this function by its name and signature, so both must stay.
  friend void PrintTo(const EgaCase& c, std::ostream* os) {
    *os << "rgb " << +c.colour.r << "," << +c.colour.g << "," << +c.colour.b << " -> " << +c.ega;
  }
};

// The leading :: is needed: inside this namespace, plain testing:: means the project's helpers
// such as patternImage, not GoogleTest.
class EgaColours : public ::testing::TestWithParam<EgaCase> {};

TEST_P(EgaColours, QuantiseToRgbRgbBits) { EXPECT_EQ(egaColourFromRgb(GetParam().colour), GetParam().ega); }

// Each component becomes one of four levels, held in a strong bit (blue 0x01, green 0x02, red
// 0x04) and a weak bit (0x08, 0x10, 0x20). The last four rows sit on the limits: 0x33 gives
// neither bit, 0x34 and 0x77 the weak one, 0x78 and 0xBB the strong one, 0xBC both. So {0xBB,
// 0xBC, 0x00} is red 0x04 plus green 0x12, which makes 0x16.
INSTANTIATE_TEST_SUITE_P(StandardPaletteAndThresholds, EgaColours,
                         ::testing::Values(EgaCase{{0x00, 0x00, 0x00}, 0x00}, EgaCase{{0x00, 0x00, 0xAA}, 0x01},
                                           EgaCase{{0x00, 0xAA, 0x00}, 0x02}, EgaCase{{0x00, 0xAA, 0xAA}, 0x03},
                                           EgaCase{{0xAA, 0x00, 0x00}, 0x04}, EgaCase{{0xAA, 0x00, 0xAA}, 0x05},
                                           EgaCase{{0xAA, 0x55, 0x00}, 0x14}, EgaCase{{0xAA, 0xAA, 0xAA}, 0x07},
                                           EgaCase{{0x55, 0x55, 0x55}, 0x38}, EgaCase{{0x55, 0x55, 0xFF}, 0x39},
                                           EgaCase{{0x55, 0xFF, 0x55}, 0x3A}, EgaCase{{0x55, 0xFF, 0xFF}, 0x3B},
                                           EgaCase{{0xFF, 0x55, 0x55}, 0x3C}, EgaCase{{0xFF, 0x55, 0xFF}, 0x3D},
                                           EgaCase{{0xFF, 0xFF, 0x55}, 0x3E}, EgaCase{{0xFF, 0xFF, 0xFF}, 0x3F},
                                           EgaCase{{0x33, 0x34, 0x00}, 0x10}, EgaCase{{0x77, 0x00, 0x78}, 0x21},
                                           EgaCase{{0xBB, 0xBC, 0x00}, 0x16}, EgaCase{{0x00, 0x00, 0xBC}, 0x09}));

TEST(Display, EgaColourValuesShowAtFourLevels) {
  EXPECT_EQ(rgbFromEgaColour(0x00), (Rgb{0, 0, 0}));
  // Red has only its strong bit (0x04), which shows as 0xAA, and green only its weak bit (0x10),
  // which shows as 0x55. In 0x09 below both blue bits are set, hence 0xFF.
  EXPECT_EQ(rgbFromEgaColour(0x14), (Rgb{0xAA, 0x55, 0x00}));
  EXPECT_EQ(rgbFromEgaColour(0x38), (Rgb{0x55, 0x55, 0x55}));
  EXPECT_EQ(rgbFromEgaColour(0x3F), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(rgbFromEgaColour(0x09), (Rgb{0, 0, 0xFF}));
}

// Narrowing drops the low two bits, so 0x03 is lost. Widening must bring 0x3F back to 0xFF, which
// a plain shift left would miss by giving 0xFC. The round trip in the last line takes 0x56 to 0x15
// and back to 0x55.
TEST(Display, DacKeepsSixBitsAComponent) {
  EXPECT_EQ(dacComponent(0xFF), 0x3F);
  EXPECT_EQ(dacComponent(0xAA), 0x2A);
  EXPECT_EQ(dacComponent(0x55), 0x15);
  EXPECT_EQ(dacComponent(0x03), 0x00);
  EXPECT_EQ(widenDacComponent(0x3F), 0xFF);
  EXPECT_EQ(widenDacComponent(0x00), 0x00);
  EXPECT_EQ(widenDacComponent(0x2A), 0xAA);
  EXPECT_EQ(shownThroughDac({0x03, 0x56, 0xFE}), (Rgb{0x00, 0x55, 0xFF}));
}

struct ModeCase {
  std::string adapter;
  int width, height, bits;
  // Empty when the adapter has no mode for a picture of this depth, or no graphics at all.
  std::optional<ScreenMode> mode;
  friend void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.adapter << " " << c.width << "x" << c.height << "x" << c.bits;
  }
};

class ModeChoice : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeChoice, FollowsTheAdapterAndThePicture) {
  const ModeCase& c = GetParam();
  PictureHeader h;
  h.width = c.width;
  h.height = c.height;
  h.bitsPerPixel = c.bits;
  EXPECT_EQ(screenModeFor(c.adapter, h), c.mode);
}

using M = ScreenMode;
// With 8 bits a pixel the size decides as well: 320x200 stays in the plain VGA mode even on a
// Super VGA card, while one more column (321x200) or line (320x201) asks for 640x480. Cards
// without that mode, here vga and vesa-no101, fall back to 320x200 even though the picture is
// larger.
INSTANTIATE_TEST_SUITE_P(
    Adapters, ModeChoice,
    ::testing::Values(
        ModeCase{"cga", 640, 200, 1, M::Cga640x200x2}, ModeCase{"cga", 640, 200, 4, std::nullopt},
        ModeCase{"hercules", 720, 348, 1, M::Hercules720x348x2}, ModeCase{"hercules", 320, 200, 8, std::nullopt},
        ModeCase{"ega", 640, 350, 4, M::Ega640x350x16}, ModeCase{"ega", 640, 350, 1, M::Ega640x350x16},
        ModeCase{"ega", 320, 200, 8, std::nullopt}, ModeCase{"vga", 640, 480, 4, M::Vga640x480x16},
        ModeCase{"vga", 640, 480, 2, M::Vga640x480x16}, ModeCase{"vga", 640, 200, 1, M::Vga640x480x16},
        ModeCase{"vga", 640, 480, 8, M::Vga320x200x256}, ModeCase{"vga", 320, 200, 8, M::Vga320x200x256},
        ModeCase{"paradise", 320, 200, 8, M::Vga320x200x256}, ModeCase{"paradise", 321, 200, 8, M::Svga640x480x256},
        ModeCase{"vesa", 320, 201, 8, M::Svga640x480x256}, ModeCase{"tseng", 640, 480, 4, M::Vga640x480x16},
        ModeCase{"oak", 1000, 1000, 8, M::Svga640x480x256}, ModeCase{"vesa-no101", 640, 480, 8, M::Vga320x200x256},
        ModeCase{"vesa-pitch1024", 640, 480, 8, M::Svga640x480x256},
        // Without a graphics adapter the viewer shows nothing.
        ModeCase{"mda", 720, 348, 1, std::nullopt}, ModeCase{"none", 320, 200, 8, std::nullopt}));

struct ShowingCase {
  std::string adapter;
  int width, height, bits;
  std::string told;  // describeShowing
  std::string name;  // showingName
  friend void PrintTo(const ShowingCase& c, std::ostream* os) {
    *os << c.adapter << " " << c.width << "x" << c.height << "x" << c.bits;
  }
};

class HowShown : public ::testing::TestWithParam<ShowingCase> {};

// What a card shows is told as whole only where the picture fills its
// screen; a picture made for another screen's pixel shape is squashed.
TEST_P(HowShown, SaysWhatTheScreenShowsOfThePicture) {
  const ShowingCase& c = GetParam();
  PictureHeader h;
  h.width = c.width;
  h.height = c.height;
  h.bitsPerPixel = c.bits;
  // findAdapter gives null for a name that is not in the adapter table, so a new row must use a
  // name the table has.
  const std::optional<PictureOnScreen> shown = pictureOnScreen(*findAdapter(c.adapter), h);
  ASSERT_TRUE(shown);
  EXPECT_EQ(describeShowing(*shown), c.told);
  EXPECT_EQ(showingName(shown->showing), c.name);
  const bool inPart = c.name == "top-lines" || c.name == "corner";
  // Filling only the top lines or a corner loses no pixels, so it still counts as whole if the
  // shape is right: 640x400 on vesa passes, 640x200 on vga is squashed and does not.
  EXPECT_EQ(showsWhole(*findAdapter(c.adapter), h), c.name == "whole" || (inPart && !shown->squashed));
}

// The name follows from which sides fit. "clipped" loses columns or lines, "top-left-part" loses
// both. A picture smaller than the screen is "top-lines" at full width and "corner" when narrower,
// so the same 640x200 picture is whole on cga, top-lines on vga and a corner on the 720-wide
// hercules.
INSTANTIATE_TEST_SUITE_P(
    Adapters, HowShown,
    ::testing::Values(ShowingCase{"cga", 640, 200, 1, "whole", "whole"},
                      ShowingCase{"vga", 640, 200, 1, "in the top 200 lines, squashed", "top-lines"},
                      ShowingCase{"vga", 640, 350, 4, "in the top 350 lines, squashed", "top-lines"},
                      ShowingCase{"ega", 640, 200, 1, "in the top 200 lines, squashed", "top-lines"},
                      ShowingCase{"vesa", 640, 400, 8, "in the top 400 lines", "top-lines"},
                      ShowingCase{"hercules", 640, 200, 1, "in the top-left 640x200, squashed", "corner"},
                      ShowingCase{"vga", 100, 50, 8, "in the top-left 100x50", "corner"},
                      ShowingCase{"vga", 720, 348, 1, "cut to its left 640 columns", "clipped"},
                      ShowingCase{"ega", 640, 480, 4, "cut to its top 350 lines", "clipped"},
                      ShowingCase{"vga", 640, 480, 8, "its top-left 320x200 only", "top-left-part"},
                      ShowingCase{"tseng", 800, 600, 8, "its top-left 640x480 only", "top-left-part"},
                      // The viewer draws only the lines a VESA BIOS reports.
                      ShowingCase{"vesa-lines400", 640, 480, 8, "cut to its top 400 lines", "clipped"}));

// make's warning: only where no adapter shows all of the picture.
TEST(Display, CutOnEveryAdapterOnlyWhereNoneShowsItAll) {
  const auto cut = [](int width, int height, int bits) {
    PictureHeader h;
    h.width = width;
    h.height = height;
    h.bitsPerPixel = bits;
    return cutOnEveryAdapter(h);
  };
  // Only the first entry spells out std::tuple; it fixes the list's element type for the bare
  // braces after it.
  for (const auto& [width, height, bits] : {std::tuple{320, 200, 8},
                                            {640, 480, 8},
                                            {640, 200, 1},
                                            {720, 348, 1},
                                            {640, 350, 4},
                                            {640, 400, 8},
                                            {100, 50, 2}})
    EXPECT_EQ(cut(width, height, bits), "") << width << "x" << height << "x" << bits;
  EXPECT_EQ(cut(800, 600, 8), "on 320x200x256 its top-left 320x200 only; on 640x480x256 its top-left 640x480 only");
  // One column too many is enough for a warning: the 640x480 mode loses just that column, while
  // 640x350 loses lines as well and so reports a top-left part.
  EXPECT_EQ(cut(641, 480, 4), "on 640x480x16 cut to its left 640 columns; on 640x350x16 its top-left 640x350 only");
}

// Names are matched with case, so "VGA" is as unknown as "s3". An unknown name throws, unlike a
// known adapter that cannot show the picture, which gives an empty mode.
TEST(Display, UnknownAdapterNamesAreRefused) {
  EXPECT_THROW(screenModeFor("s3", PictureHeader{}), UnknownAdapter);
  EXPECT_THROW(screenModeFor("VGA", PictureHeader{}), UnknownAdapter);
}

// A 4-bit picture 320 pixels wide on VGA fills the left half of the
// 640 x 480 screen; the rest keeps pixel value 0's colour.
TEST(AsShown, NarrowSixteenColourPictureFillsTheLeftOfTheScreen) {
  IndexedImage image = testing::patternImage(320, 100, 4);
  EncodedPicture e = encodePicture(image, 4, EncodingChoice::RunLength);
  Palette palette = testing::rampPalette();
  RgbImage screen = asShown(e.header, palette, e.data, ScreenMode::Vga640x480x16);
  ASSERT_EQ(screen.width, 640);
  ASSERT_EQ(screen.height, 480);
  EXPECT_EQ(screen.at(5, 7), shownThroughDac(palette[image.at(5, 7)]));
  EXPECT_EQ(screen.at(319, 99), shownThroughDac(palette[image.at(319, 99)]));
  // Column 320 is the first to the right of the picture and row 100 the first below it, so an edge
  // that is off by one shows up here.
  EXPECT_EQ(screen.at(320, 0), shownThroughDac(palette[0]));
  EXPECT_EQ(screen.at(0, 100), shownThroughDac(palette[0]));

  RgbImage ega = asShown(e.header, palette, e.data, ScreenMode::Ega640x350x16);
  ASSERT_EQ(ega.height, 350);
  // The EGA has no DAC step: the palette colour is reduced to one of the 64 EGA values and shown
  // as that value looks.
  EXPECT_EQ(ega.at(5, 7), rgbFromEgaColour(egaColourFromRgb(palette[image.at(5, 7)])));
}

// A 640 x 480 256-colour picture on a plain VGA: the top left 320 x 200.
// Rows below the screen are never read, so data that ends there is fine.
TEST(AsShown, LargePictureIsClippedToTheScreen) {
  IndexedImage image = testing::patternImage(640, 480, 8);
  EncodedPicture e = encodePicture(image, 8, EncodingChoice::Raw);
  // Raw data at 8 bits holds one byte a pixel, so this keeps exactly the 200 stored rows of 640
  // bytes that the screen needs. With run-length data a byte count would not mark a row's end.
  e.data.resize(640 * 200);
  Palette palette = testing::rampPalette();
  RgbImage screen = asShown(e.header, palette, e.data, ScreenMode::Vga320x200x256);
  ASSERT_EQ(screen.width, 320);
  ASSERT_EQ(screen.height, 200);
  for (int y : {0, 199})
    for (int x : {0, 17, 319}) EXPECT_EQ(screen.at(x, y), shownThroughDac(palette[image.at(x, y)]));
  // One row short: row 199 is on the screen but has no data, so rendering must throw instead of
  // showing a partial picture.
  e.data.resize(640 * 199);
  EXPECT_THROW(asShown(e.header, palette, e.data, ScreenMode::Vga320x200x256), FormatError);
}

TEST(AsShown, OneBitPicturesShowInBlackAndWhiteWithTheirWholeStoredLines) {
  PictureHeader h;
  h.width = 10;  // the stored line of 2 bytes shows all 16 pixels
  h.height = 2;
  h.bytesPerLine = 2;
  h.bitsPerPixel = 1;
  // The highest bit is the leftmost pixel: 0x80 lights pixel 0 and 0x01 in the second byte lights
  // pixel 15, which lies beyond the width of 10 but inside the stored line.
  std::vector<uint8_t> data = {0x80, 0x01, 0x00, 0x00};
  Palette palette{};
  palette[0] = {0x12, 0x34, 0x56};  // not used by a one-bit picture
  for (ScreenMode mode : {ScreenMode::Cga640x200x2, ScreenMode::Hercules720x348x2, ScreenMode::Ega640x350x16,
                          ScreenMode::Vga640x480x16}) {
    RgbImage screen = asShown(h, palette, data, mode);
    EXPECT_EQ(screen.at(0, 0), (Rgb{0xFF, 0xFF, 0xFF})) << screenModeInfo(mode).name;
    EXPECT_EQ(screen.at(15, 0), (Rgb{0xFF, 0xFF, 0xFF})) << screenModeInfo(mode).name;
    EXPECT_EQ(screen.at(1, 0), (Rgb{})) << screenModeInfo(mode).name;
    // Row 5 is below the two-line picture and must be black, not palette[0], which was set to
    // another colour for this purpose.
    EXPECT_EQ(screen.at(0, 5), (Rgb{})) << screenModeInfo(mode).name;
  }
}

// Neighbouring rows and columns differ in colour, so a scaler that picks the wrong line next to
// the right one is caught. The casts wrap at 256, so columns 256 apart look the same.
RgbImage colourPattern(int width, int height) {
  RgbImage image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.at(x, y) = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y)};
  return image;
}

TEST(FourThree, ScalingStretchesScanLines) {
  // The width stays and the height becomes three quarters of it: 720 gives 540. The last case is
  // already 4:3 and keeps its height.
  struct {
    int w, h, scaledH;
  } cases[] = {{640, 350, 480}, {320, 200, 240}, {720, 348, 540}, {640, 480, 480}};
  for (const auto& c : cases) {
    const RgbImage image = colourPattern(c.w, c.h);
    const RgbImage scaled = scaledToFourThree(image);
    ASSERT_EQ(scaled.width, c.w);
    ASSERT_EQ(scaled.height, c.scaledH);
    EXPECT_EQ(scaled.at(5, 0), image.at(5, 0));
    EXPECT_EQ(scaled.at(5, c.scaledH - 1), image.at(5, c.h - 1));
    EXPECT_EQ(scaled.at(7, c.scaledH / 2), image.at(7, c.h / 2));
  }
}

}  // namespace
}  // namespace showpic::format
