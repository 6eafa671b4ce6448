// 256-colour pictures larger than 320x200 on the Super VGA chips and VESA
// BIOS extensions: found by probing or named by switch, shown in their
// 640x480 256-colour modes bank by bank.
#include <gtest/gtest.h>

#include <string>

#include "viewer_run.h"

namespace viewer_test {
namespace {

using format::EncodingChoice;

struct SuperVgaCase {
  const char* name;
  const char* adapter;
  const char* tail;
  int width, height;
  EncodingChoice encoding;
  int screenWidth, screenHeight;
};

void PrintTo(const SuperVgaCase& c, std::ostream* os) { *os << c.name; }

class SuperVga : public testing::TestWithParam<SuperVgaCase> {};

TEST_P(SuperVga, ShowsThePictureInItsMode) {
  const SuperVgaCase& c = GetParam();
  const Picture picture = makePicture(c.width, c.height, 8, c.encoding, testPattern);
  RunOptions options;
  options.adapter = c.adapter;
  options.tail = c.tail;
  const Session session = runViewer(exeOf(picture), options);
  ASSERT_TRUE(session.held) << session.result.message << "\n" << session.events;
  ASSERT_EQ(session.heldScreen.width, c.screenWidth);
  ASSERT_EQ(session.heldScreen.height, c.screenHeight);
  EXPECT_EQ(pictureDifference(session.heldScreen, picture, Colours::Dac), "") << session.events;
  EXPECT_EQ(session.result.exitCode, 'x');
  EXPECT_TRUE(session.result.textMode);
}

constexpr auto Raw = EncodingChoice::Raw;
constexpr auto Rle = EncodingChoice::RunLength;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Probed, SuperVga, testing::Values(
    SuperVgaCase{"ParadiseRaw", "paradise", "", 640, 480, Raw, 640, 480},
    SuperVgaCase{"ParadiseRunLength", "paradise", "", 640, 480, Rle, 640, 480},
    SuperVgaCase{"AtiRaw", "ati", "", 640, 480, Raw, 640, 480},
    SuperVgaCase{"AtiRunLength", "ati", "", 640, 480, Rle, 640, 480},
    SuperVgaCase{"TridentRaw", "trident", "", 640, 480, Raw, 640, 480},
    SuperVgaCase{"TridentRunLength", "trident", "", 640, 480, Rle, 640, 480},
    SuperVgaCase{"TsengRaw", "tseng", "", 640, 480, Raw, 640, 480},
    SuperVgaCase{"TsengRunLength", "tseng", "", 640, 480, Rle, 640, 480},
    SuperVgaCase{"OakRaw", "oak", "", 640, 480, Raw, 640, 480},
    SuperVgaCase{"OakRunLength", "oak", "", 640, 480, Rle, 640, 480},
    SuperVgaCase{"VesaRaw", "vesa", "", 640, 480, Raw, 640, 480},
    SuperVgaCase{"VesaRunLength", "vesa", "", 640, 480, Rle, 640, 480},
    SuperVgaCase{"VesaFourKilobyteGranularity", "vesa-gran4k", "", 640, 480, Rle, 640, 480},
    SuperVgaCase{"VesaWithoutWindowFunction", "vesa-nowinfunc", "", 640, 480, Raw, 640, 480},
    SuperVgaCase{"VesaPitch1024Raw", "vesa-pitch1024", "", 640, 480, Raw, 640, 480},
    SuperVgaCase{"VesaPitch1024RunLength", "vesa-pitch1024", "", 640, 480, Rle, 640, 480},
    SuperVgaCase{"VesaWithout640x480FallsBackToPlainVga", "vesa-no101", "", 640, 480, Rle, 320, 200},
    SuperVgaCase{"WiderAndTallerClipped", "paradise", "", 700, 500, Rle, 640, 480},
    SuperVgaCase{"WiderAndTallerClippedRaw", "oak", "", 700, 500, Raw, 640, 480},
    SuperVgaCase{"NarrowButTall", "tseng", "", 200, 480, Rle, 640, 480},
    SuperVgaCase{"WideButShort", "trident", "", 330, 100, Raw, 640, 480}));

INSTANTIATE_TEST_SUITE_P(Switched, SuperVga, testing::Values(
    SuperVgaCase{"Paradise", "paradise", " /PAR", 640, 480, Rle, 640, 480},
    SuperVgaCase{"Ati", "ati", " /ati", 640, 480, Raw, 640, 480},
    SuperVgaCase{"Trident", "trident", " /TRI", 640, 480, Rle, 640, 480},
    SuperVgaCase{"Tseng", "tseng", " /TNG", 640, 480, Rle, 640, 480},
    SuperVgaCase{"Oak", "oak", " /OAK", 640, 480, Raw, 640, 480},
    SuperVgaCase{"Vesa", "vesa", " /VSA", 640, 480, Rle, 640, 480},
    SuperVgaCase{"PlainVgaOnASuperVga", "paradise", " /VGA", 640, 480, Rle, 320, 200},
    SuperVgaCase{"SmallPictureNeedsNoSuperVga", "tseng", "", 320, 200, Rle, 320, 200}));
// clang-format on

// The bank is programmed only when it changes: a 640x480 picture at 640
// bytes a row sets banks 0 to 4, once each, in order (raw rows that cross
// a bank end change it in the middle of the row).
class BankChanges : public testing::TestWithParam<const char*> {};

TEST_P(BankChanges, ProgramEachBankOnce) {
  const Picture picture = makePicture(640, 480, 8, Raw, testPattern);
  RunOptions options;
  options.adapter = GetParam();
  const Session session = runViewer(exeOf(picture), options);
  ASSERT_TRUE(session.held) << session.result.message;
  const std::vector<std::string> expected = {"bank <- 0", "bank <- 1", "bank <- 2", "bank <- 3", "bank <- 4"};
  EXPECT_EQ(session.bankEvents, expected) << session.events;
}

INSTANTIATE_TEST_SUITE_P(Chips, BankChanges,
                         testing::Values("paradise", "ati", "trident", "tseng", "oak", "vesa", "vesa-gran4k",
                                         "vesa-nowinfunc"));

// A VESA BIOS whose mode information gives 400 lines for 640x480: the
// viewer draws the 400 rows it has a place for and no more (rows past the
// table once went over row 0), on a screen the mode keeps at 480.
TEST(SuperVgaRows, VesaReportingFewerLinesDrawsOnlyThose) {
  const Picture picture = makePicture(640, 480, 8, Rle, testPattern);
  RunOptions options;
  options.adapter = "vesa-lines400";
  const Session session = runViewer(exeOf(picture), options);
  ASSERT_TRUE(session.held) << session.result.message << "\n" << session.events;
  ASSERT_EQ(session.heldScreen.width, 640);
  ASSERT_EQ(session.heldScreen.height, 480);
  Picture topRows = makePicture(640, 400, 8, Rle, testPattern);
  EXPECT_EQ(pictureDifference(session.heldScreen, topRows, Colours::Dac), "") << session.events;
  EXPECT_EQ(session.result.exitCode, 'x');
}

TEST(SuperVgaFailure, VesaSwitchWithoutAVesaBiosIsRefused) {
  const Picture picture = makePicture(640, 480, 8, Rle, testPattern);
  RunOptions options;
  options.adapter = "vga";
  options.tail = " /VSA";
  const Session session = runViewer(exeOf(picture), options);
  EXPECT_FALSE(session.held);
  EXPECT_EQ(session.result.exitCode, 2);
  EXPECT_EQ(session.result.console, "Inappropriate video card.\r\n");
  EXPECT_TRUE(session.modeEvents.empty()) << session.events;
}

TEST(SuperVgaFade, FadesOutToBlack) {
  const Picture picture = makePicture(640, 480, 8, Rle, testPattern);
  RunOptions options;
  options.adapter = "vesa";
  options.tail = " /FAD /DIS";
  const Session session = runViewer(exeOf(picture), options);
  ASSERT_TRUE(session.held) << session.result.message;
  EXPECT_EQ(pictureDifference(session.heldScreen, picture, Colours::Dac), "");
  EXPECT_EQ(firstDifference(session.finalScreen, [](int, int) { return Black; }), "");
}

}  // namespace
}  // namespace viewer_test
