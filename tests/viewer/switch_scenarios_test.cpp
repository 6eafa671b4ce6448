// Command tails run end to end: where the scan finds a switch (every
// switch start takes four characters), which one wins, and what the user
// sees: the mode set, the console, the exit code and the screen at the end.
#include <gtest/gtest.h>

#include <string>

#include "tests/case_names.h"
#include "tests/viewer/viewer_texts.h"
#include "viewer_run.h"

namespace viewer_test {
namespace {

const std::string Help = viewer::printed(viewer::HelpText);
const std::string Version = viewer::printed(viewer::VersionMessage);

struct TailCase {
  const char* name;
  const char* tail;
  int bitsPerPixel;       // of a 640x200 picture
  const char* modeEvent;  // the first mode the viewer sets; "" none
  std::string console;
  int exitCode;
  bool textModeAtEnd;
};

void PrintTo(const TailCase& c, std::ostream* os) { *os << c.name << " [" << c.tail << "]"; }

class Tail : public testing::TestWithParam<TailCase> {};

TEST_P(Tail, ActsAsTheScanReadsIt) {
  const TailCase& c = GetParam();
  RunOptions options;  // a VGA; "x" typed once the viewer waits
  options.tail = c.tail;
  const Session session = runViewer(exeOf(makePicture(640, 200, c.bitsPerPixel, format::EncodingChoice::RunLength,
                                                      [](int x, int y) { return (x / 8) ^ y; })),
                                    options);
  ASSERT_EQ(session.result.outcome, pcsim::Outcome::Exited) << session.result.message << "\n" << session.events;
  EXPECT_EQ(session.result.console, c.console);
  EXPECT_EQ(session.result.exitCode, c.exitCode);
  EXPECT_EQ(session.modeEvents.empty() ? "" : session.modeEvents.front().text, c.modeEvent) << session.events;
  EXPECT_EQ(session.result.textMode, c.textModeAtEnd);
}

constexpr const char* Vga16 = "set mode 0x12";
constexpr const char* Cga = "set mode 0x06";
constexpr const char* Ega = "set mode 0x10";
constexpr const char* Vga256 = "set mode 0x13";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Adapters, Tail, testing::Values(
    TailCase{"EmptyTailDetects", "", 1, Vga16, "", 'x', true},
    TailCase{"NameWithoutSlashIsText", " CGA", 1, Vga16, "", 'x', true},
    TailCase{"DoubleSlashMatchesNothing", " //CGA", 1, Vga16, "", 'x', true},
    TailCase{"SlashInsideASkippedSwitch", " /X/CGA", 1, Vga16, "", 'x', true},
    TailCase{"UnknownSwitchThenAdapter", " /XYZ /CGA", 1, Cga, "", 'x', true},
    TailCase{"UnknownSwitchSpacesThenAdapter", " /XYZ     /CGA", 1, Cga, "", 'x', true},
    TailCase{"LongerWordActsAsItsFirstFour", " /CGAX", 1, Cga, "", 'x', true},
    TailCase{"MixedCase", " /cGa", 1, Cga, "", 'x', true},
    TailCase{"LaterAdapterWins", " /VGA /CGA", 1, Cga, "", 'x', true},
    TailCase{"LaterAdapterWinsTheOtherWay", " /CGA /VGA", 1, Vga16, "", 'x', true},
    TailCase{"SwitchesBackToBack", " /cga/ega", 1, Ega, "", 'x', true},
    TailCase{"SuperVgaSwitchOnAPlanarPictureIsVga", " /TRI", 4, Vga16, "", 'x', true},
    TailCase{"OakSwitchOnATwoBitPictureIsVga", " /oak", 2, Vga16, "", 'x', true},
    TailCase{"SuperVgaThenVgaOnByteColour", " /TNG /VGA", 8, Vga256, "", 'x', true}),
    test_cases::ByName());

INSTANTIATE_TEST_SUITE_P(Printing, Tail, testing::Values(
    TailCase{"SlashQuestionMarkIsNoHelp", " /?", 4, Vga16, "", 'x', true},
    TailCase{"QuestionMarkInsideAWait", " /W0?", 4, Vga16, "", 0, true},
    TailCase{"QuestionMarkAfterAnAdapter", " /VGA?", 4, "", Help + Version, 0, true},
    TailCase{"QuestionMarkAfterText", " x ?", 4, "", Help + Version, 0, true},
    TailCase{"QuestionMarkAfterKey", " /KEY?", 4, "", Help + Version, 0, true},
    TailCase{"HelpBeforeVersion", " ? /VER", 4, "", Help + Version, 0, true},
    TailCase{"VersionBeforeHelp", " /VER ?", 4, "", Version, 0, true},
    TailCase{"VersionAfterStayInGraphics", " /DIS /VER", 4, "", Version, 0, true},
    TailCase{"VersionLongerWord", " /version", 4, "", Version, 0, true},
    TailCase{"VersionAfterARefusedAdapter", " /HER /VER", 4, "", Version, 0, true}),
    test_cases::ByName());

INSTANTIATE_TEST_SUITE_P(Flags, Tail, testing::Values(
    TailCase{"StayInGraphicsTwice", " /DIS /DIS", 4, Vga16, "", 'x', false},
    TailCase{"StayInGraphicsLowerCase", " /dis", 4, Vga16, "", 'x', false},
    TailCase{"ShortenedNameAtTheEndIsNoSwitch", " /DI", 4, Vga16, "", 'x', true},
    TailCase{"FadeTwiceStillFades", " /FAD /fad", 4, Vga16, "", 'x', true}),
    test_cases::ByName());
// clang-format on

// "/DIS" on every adapter family: the run ends with the picture still on
// screen in its graphics mode, exactly as it was held.
struct StayCase {
  const char* adapter;
  int width, height, bitsPerPixel;
};

void PrintTo(const StayCase& c, std::ostream* os) { *os << c.adapter << " " << c.bitsPerPixel << " bits"; }

class StayInGraphics : public testing::TestWithParam<StayCase> {};

TEST_P(StayInGraphics, KeepsTheHeldScreen) {
  const StayCase& c = GetParam();
  RunOptions options;
  options.adapter = c.adapter;
  options.tail = " /DIS";
  const Session session =
      runViewer(exeOf(makePicture(c.width, c.height, c.bitsPerPixel, format::EncodingChoice::RunLength,
                                  [](int x, int y) { return x / 7 + y; })),
                options);
  ASSERT_TRUE(session.held) << session.result.message << "\n" << session.events;
  EXPECT_EQ(session.result.exitCode, 'x');
  EXPECT_FALSE(session.result.textMode);
  ASSERT_EQ(session.finalScreen.width, session.heldScreen.width);
  ASSERT_EQ(session.finalScreen.height, session.heldScreen.height);
  EXPECT_EQ(firstDifference(session.finalScreen, [&](int x, int y) { return session.heldScreen.at(x, y); }), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Adapters, StayInGraphics, testing::Values(
    StayCase{"cga", 200, 100, 1},
    StayCase{"hercules", 200, 100, 1},
    StayCase{"ega", 200, 100, 4},
    StayCase{"vga", 200, 100, 8},
    StayCase{"paradise", 400, 240, 8},
    StayCase{"vesa", 400, 240, 8}),
    test_cases::ByAdapter());
// clang-format on

// Which pictures make the viewer look for a Super VGA chip on a plain VGA:
// only 256-colour pictures larger than 320x200, and only when no switch
// named the adapter. On a plain VGA every chip probe falls through to the
// Tseng Labs one, which writes attribute index 16h with the palette
// address source bit (36h).
struct ProbeCase {
  const char* name;
  const char* tail;
  int width, height, bitsPerPixel;
  bool probes;
};

void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

class SuperVgaProbe : public testing::TestWithParam<ProbeCase> {};

TEST_P(SuperVgaProbe, RunsOnlyForLarge256ColourPictures) {
  const ProbeCase& c = GetParam();
  RunOptions options;
  options.tail = c.tail;
  const Session session =
      runViewer(exeOf(makePicture(c.width, c.height, c.bitsPerPixel, format::EncodingChoice::RunLength,
                                  [](int x, int y) { return x + y; })),
                options);
  ASSERT_EQ(session.result.outcome, pcsim::Outcome::Exited) << session.result.message;
  EXPECT_EQ(session.events.find("port 3C0 <- 0x36") != std::string::npos, c.probes) << session.events;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pictures, SuperVgaProbe, testing::Values(
    ProbeCase{"Byte320x200", "", 320, 200, 8, false},
    ProbeCase{"Byte321x200", "", 321, 200, 8, true},
    ProbeCase{"Byte320x201", "", 320, 201, 8, true},
    ProbeCase{"Byte400x240", "", 400, 240, 8, true},
    ProbeCase{"Planar400x240", "", 400, 240, 4, false},
    ProbeCase{"OneBit400x240", "", 400, 240, 1, false},
    ProbeCase{"VgaSwitchSkipsTheProbes", " /VGA", 400, 240, 8, false},
    ProbeCase{"KeySwitchDoesNot", " /KEY", 400, 240, 8, true}),
    test_cases::ByName());
// clang-format on

// Adapter switches on a Paradise card with a 400x240 picture:
// the last adapter switch decides, and a Super VGA switch gives its
// 640x480 mode only to a picture of more than 4 bits per pixel.
struct OrderCase {
  const char* name;
  const char* tail;
  int bitsPerPixel;
  int screenWidth, screenHeight;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class SuperVgaSwitchOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(SuperVgaSwitchOrder, LastAdapterSwitchDecides) {
  const OrderCase& c = GetParam();
  RunOptions options;
  options.adapter = "paradise";
  options.tail = c.tail;
  const Picture picture =
      makePicture(400, 240, c.bitsPerPixel, format::EncodingChoice::Raw, [](int x, int y) { return x / 3 + y; });
  const Session session = runViewer(exeOf(picture), options);
  ASSERT_TRUE(session.held) << session.result.message << "\n" << session.events;
  EXPECT_EQ(session.heldScreen.width, c.screenWidth);
  EXPECT_EQ(session.heldScreen.height, c.screenHeight);
  EXPECT_EQ(pictureDifference(session.heldScreen, picture, Colours::Dac), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tails, SuperVgaSwitchOrder, testing::Values(
    OrderCase{"VgaThenParadise", " /VGA /PAR", 8, 640, 480},
    OrderCase{"ParadiseThenVga", " /PAR /VGA", 8, 320, 200},
    OrderCase{"ParadiseAlone", " /par", 8, 640, 480},
    OrderCase{"ParadiseOnAPlanarPicture", " /PAR", 4, 640, 480},
    OrderCase{"ParadiseThenEgaThenVga", " /PAR /EGA /VGA", 8, 320, 200}),
    test_cases::ByName());
// clang-format on

}  // namespace
}  // namespace viewer_test
