// The picture on screen: each adapter family with each kind of picture,
// raw and run-length, as the viewer shows it in the simulated PC.
#include <gtest/gtest.h>

#include <string>

#include "viewer_run.h"

namespace viewer_test {
namespace {

using format::EncodingChoice;

struct DisplayCase {
  const char* name;
  const char* adapter;
  const char* tail;
  int width, height, bitsPerPixel;
  EncodingChoice encoding;
  int screenWidth, screenHeight;
  Colours colours;
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class Display : public testing::TestWithParam<DisplayCase> {};

TEST_P(Display, ShowsThePictureUntilAKeyAndGivesBackTextMode) {
  const DisplayCase& c = GetParam();
  const Picture picture = makePicture(c.width, c.height, c.bitsPerPixel, c.encoding, testPattern);
  RunOptions options;
  options.adapter = c.adapter;
  options.tail = c.tail;
  const Session session = runViewer(exeOf(picture), options);

  ASSERT_TRUE(session.held) << session.result.message << "\n" << session.events;
  ASSERT_EQ(session.heldScreen.width, c.screenWidth);
  ASSERT_EQ(session.heldScreen.height, c.screenHeight);
  EXPECT_EQ(pictureDifference(session.heldScreen, picture, c.colours), "") << session.events;

  EXPECT_EQ(session.result.outcome, pcsim::Outcome::Exited) << session.result.message;
  EXPECT_EQ(session.result.exitCode, 'x');
  EXPECT_TRUE(session.result.textMode);
  EXPECT_EQ(session.result.console, "");
}

constexpr auto Raw = EncodingChoice::Raw;
constexpr auto Rle = EncodingChoice::RunLength;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Vga, Display, testing::Values(
    DisplayCase{"Planar640x480Raw", "vga", "", 640, 480, 4, Raw, 640, 480, Colours::Dac},
    DisplayCase{"Planar640x480RunLength", "vga", "", 640, 480, 4, Rle, 640, 480, Colours::Dac},
    DisplayCase{"PlanarWidthNotAMultipleOf8", "vga", "", 636, 480, 4, Raw, 640, 480, Colours::Dac},
    DisplayCase{"PlanarNarrowAndShort", "vga", "", 320, 200, 4, Rle, 640, 480, Colours::Dac},
    DisplayCase{"PlanarWiderAndTallerRaw", "vga", "", 700, 520, 4, Raw, 640, 480, Colours::Dac},
    DisplayCase{"PlanarWiderAndTallerRunLength", "vga", "", 700, 520, 4, Rle, 640, 480, Colours::Dac},
    DisplayCase{"TwoBitsPerPixel", "vga", "", 640, 480, 2, Rle, 640, 480, Colours::Dac},
    DisplayCase{"ThreeBitsPerPixel", "vga", "", 600, 400, 3, Raw, 640, 480, Colours::Dac},
    DisplayCase{"OneBit", "vga", "", 640, 480, 1, Raw, 640, 480, Colours::White},
    DisplayCase{"OneBitRunLength", "vga", "", 500, 300, 1, Rle, 640, 480, Colours::White},
    DisplayCase{"Byte320x200Raw", "vga", "", 320, 200, 8, Raw, 320, 200, Colours::Dac},
    DisplayCase{"Byte320x200RunLength", "vga", "", 320, 200, 8, Rle, 320, 200, Colours::Dac},
    DisplayCase{"ByteSmall", "vga", "", 100, 50, 8, Rle, 320, 200, Colours::Dac},
    DisplayCase{"ByteLargeOnPlainVgaShowsTheTopLeft", "vga", "", 640, 480, 8, Rle, 320, 200, Colours::Dac},
    DisplayCase{"ByteLargeRaw", "vga", "", 400, 300, 8, Raw, 320, 200, Colours::Dac}));

INSTANTIATE_TEST_SUITE_P(Ega, Display, testing::Values(
    DisplayCase{"Planar640x350Raw", "ega", "", 640, 350, 4, Raw, 640, 350, Colours::Ega},
    DisplayCase{"Planar640x480RunLengthClipped", "ega", "", 640, 480, 4, Rle, 640, 350, Colours::Ega},
    DisplayCase{"OneBit", "ega", "", 640, 350, 1, Rle, 640, 350, Colours::White},
    DisplayCase{"EgaSwitchOnAVga", "vga", " /EGA", 640, 350, 4, Rle, 640, 350, Colours::Ega}));

INSTANTIATE_TEST_SUITE_P(TwoColour, Display, testing::Values(
    DisplayCase{"Cga640x200Raw", "cga", "", 640, 200, 1, Raw, 640, 200, Colours::Lit},
    DisplayCase{"Cga640x200RunLength", "cga", "", 640, 200, 1, Rle, 640, 200, Colours::Lit},
    DisplayCase{"CgaClipped", "cga", "", 720, 348, 1, Rle, 640, 200, Colours::Lit},
    DisplayCase{"CgaSwitchOnAVga", "vga", " /cga", 640, 200, 1, Raw, 640, 200, Colours::Lit},
    DisplayCase{"Hercules720x348Raw", "hercules", "", 720, 348, 1, Raw, 720, 348, Colours::Lit},
    DisplayCase{"Hercules720x348RunLength", "hercules", "", 720, 348, 1, Rle, 720, 348, Colours::Lit},
    DisplayCase{"HerculesSmall", "hercules", " /HER", 333, 111, 1, Rle, 720, 348, Colours::Lit}));
// clang-format on

// RAM at A000 (memory-expanded XT clones, DOSBox's cga and hercules
// machines) is no EGA: found by probing, the two-colour adapters show their
// pictures, a picture they cannot show is refused, and the RAM is never
// written.
struct RamWindowCase {
  const char* name;
  const char* adapter;
  int width, height, bitsPerPixel;
  int exitCode;
  const char* console;  // empty: the picture is shown
};

void PrintTo(const RamWindowCase& c, std::ostream* os) { *os << c.name; }

class RamAtA000 : public testing::TestWithParam<RamWindowCase> {};

TEST_P(RamAtA000, IsNeverTakenForAnEga) {
  const RamWindowCase& c = GetParam();
  const Picture picture = makePicture(c.width, c.height, c.bitsPerPixel, EncodingChoice::RunLength, testPattern);
  RunOptions options;
  options.adapter = c.adapter;
  options.ramAtA000 = true;
  const Session session = runViewer(exeOf(picture), options);
  EXPECT_EQ(session.result.outcome, pcsim::Outcome::Exited) << session.result.message;
  EXPECT_EQ(session.result.exitCode, c.exitCode);
  EXPECT_TRUE(session.ramAtA000Untouched);
  EXPECT_TRUE(session.result.textMode);
  if (*c.console) {
    EXPECT_EQ(session.result.console.substr(0, std::string(c.console).size()), c.console);
    EXPECT_FALSE(session.held);
  } else {
    ASSERT_TRUE(session.held) << session.events;
    EXPECT_EQ(pictureDifference(session.heldScreen, picture, Colours::Lit), "");
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Machines, RamAtA000, testing::Values(
    RamWindowCase{"CgaShowsItsPicture", "cga", 640, 200, 1, 'x', ""},
    RamWindowCase{"HerculesShowsItsPicture", "hercules", 720, 348, 1, 'x', ""},
    RamWindowCase{"CgaRefusesASixteenColourPicture", "cga", 640, 350, 4, 2, "Inappropriate video card."},
    RamWindowCase{"HerculesRefusesASixteenColourPicture", "hercules", 640, 350, 4, 2, "Inappropriate video card."},
    RamWindowCase{"MdaHasNoGraphics", "mda", 640, 350, 4, 1, "No graphics card available"}));
// clang-format on

// "/FAD": the picture fades in before the hold and out after it, on the
// adapters with a DAC and for pictures with colours; "/DIS" keeps the
// last screen, so it shows what the fade left.
struct FadeCase {
  const char* name;
  const char* adapter;
  const char* tail;
  int width, height, bitsPerPixel;
  Colours colours;
  bool fades;
};

void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class Fade : public testing::TestWithParam<FadeCase> {};

TEST_P(Fade, ShowsThePictureDuringTheHoldAndEndsBlack) {
  const FadeCase& c = GetParam();
  const Picture picture = makePicture(c.width, c.height, c.bitsPerPixel, EncodingChoice::RunLength, testPattern);
  RunOptions options;
  options.adapter = c.adapter;
  options.tail = c.tail;
  const Session session = runViewer(exeOf(picture), options);
  ASSERT_TRUE(session.held) << session.result.message << "\n" << session.events;
  EXPECT_EQ(pictureDifference(session.heldScreen, picture, c.colours), "");
  EXPECT_EQ(session.result.exitCode, 'x');
  EXPECT_FALSE(session.result.textMode);
  if (c.fades) EXPECT_EQ(firstDifference(session.finalScreen, [](int, int) { return Black; }), "");
  else EXPECT_EQ(pictureDifference(session.finalScreen, picture, c.colours), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fades, Fade, testing::Values(
    FadeCase{"Planar16", "vga", " /FAD /DIS", 640, 480, 4, Colours::Dac, true},
    FadeCase{"Planar4", "vga", " /dis/fad", 300, 200, 2, Colours::Dac, true},
    FadeCase{"Byte256", "vga", " /FAD /DIS", 320, 200, 8, Colours::Dac, true},
    FadeCase{"OneBitDoesNotFade", "vga", " /FAD /DIS", 640, 480, 1, Colours::White, false},
    FadeCase{"EgaDoesNotFade", "ega", " /FAD /DIS", 640, 350, 4, Colours::Ega, false},
    FadeCase{"EgaSwitchDoesNotFade", "vga", " /EGA /FAD /DIS", 640, 350, 4, Colours::Ega, false}));
// clang-format on

TEST(Fade, WithoutAHoldTheFadeOutFollowsAtOnce) {
  const Picture picture = makePicture(320, 200, 8, EncodingChoice::RunLength, testPattern);
  RunOptions options;
  options.tail = " /FAD /W00 /DIS";
  options.keyAfterHold = "";
  const Session session = runViewer(exeOf(picture), options);
  EXPECT_FALSE(session.held);
  EXPECT_EQ(session.result.outcome, pcsim::Outcome::Exited) << session.result.message;
  EXPECT_EQ(session.result.exitCode, 0);
  EXPECT_EQ(firstDifference(session.finalScreen, [](int, int) { return Black; }), "");
}

}  // namespace
}  // namespace viewer_test
