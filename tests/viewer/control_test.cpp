// The run of the viewer as a user meets it: adapter detection, refusals,
// the processor check, the printing switches, the hold and the exit codes.
#include <gtest/gtest.h>

#include <string>

#include "tests/viewer/viewer_texts.h"
#include "viewer_run.h"

namespace viewer_test {
namespace {

using format::EncodingChoice;

const std::string NoAdapter = viewer::printed(viewer::NoAdapterMessage);
const std::string WrongAdapter = viewer::printed(viewer::WrongAdapterMessage);
const std::string Help = viewer::printed(viewer::HelpText);
const std::string Version = viewer::printed(viewer::VersionMessage);

std::vector<uint8_t> pictureExe(int width, int height, int bitsPerPixel) {
  return exeOf(
      makePicture(width, height, bitsPerPixel, EncodingChoice::RunLength, [](int x, int y) { return x / 8 + y; }));
}

RunOptions on(const char* adapter, const char* tail = "") {
  RunOptions options;
  options.adapter = adapter;
  options.tail = tail;
  return options;
}

// --- Which mode the viewer picks ------------------------------------------

struct ModeCase {
  const char* adapter;
  const char* tail;
  int width, height, bitsPerPixel;
  const char* modeEvent;  // the mode set the card logs; nullptr: set by ports
  int screenWidth, screenHeight;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.adapter << " [" << c.tail << "] " << c.width << "x" << c.height << "x" << c.bitsPerPixel;
}

class ModeChoice : public testing::TestWithParam<ModeCase> {};

TEST_P(ModeChoice, FollowsTheAdapterAndThePicture) {
  const ModeCase& c = GetParam();
  const Session session = runViewer(pictureExe(c.width, c.height, c.bitsPerPixel), on(c.adapter, c.tail));
  ASSERT_TRUE(session.held) << session.result.message << "\n" << session.events;
  EXPECT_EQ(session.heldScreen.width, c.screenWidth);
  EXPECT_EQ(session.heldScreen.height, c.screenHeight);
  ASSERT_FALSE(session.modeEvents.empty()) << session.events;
  if (c.modeEvent) {
    EXPECT_EQ(session.modeEvents.front().text, c.modeEvent) << session.events;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Detected, ModeChoice, testing::Values(
    ModeCase{"vga", "", 640, 480, 4, "set mode 0x12", 640, 480},
    ModeCase{"vga", "", 640, 480, 1, "set mode 0x12", 640, 480},
    ModeCase{"vga", "", 320, 200, 8, "set mode 0x13", 320, 200},
    ModeCase{"vga", "", 321, 200, 8, "set mode 0x13", 320, 200},
    ModeCase{"vga", "", 320, 201, 8, "set mode 0x13", 320, 200},
    ModeCase{"ega", "", 640, 350, 4, "set mode 0x10", 640, 350},
    ModeCase{"ega", "", 640, 350, 2, "set mode 0x10", 640, 350},
    ModeCase{"cga", "", 640, 200, 1, "set mode 0x06", 640, 200},
    ModeCase{"hercules", "", 720, 348, 1, nullptr, 720, 348}));

INSTANTIATE_TEST_SUITE_P(Switched, ModeChoice, testing::Values(
    ModeCase{"vga", " /EGA", 640, 480, 4, "set mode 0x10", 640, 350},
    ModeCase{"vga", " /cga", 640, 200, 1, "set mode 0x06", 640, 200},
    ModeCase{"vga", " /PAR", 640, 480, 4, "set mode 0x12", 640, 480},
    ModeCase{"vga", " /VSA", 640, 480, 2, "set mode 0x12", 640, 480},
    ModeCase{"vga", " /PAR /VGA", 640, 480, 8, "set mode 0x13", 320, 200}));
// clang-format on

// --- Failures -----------------------------------------------------------------

struct FailureCase {
  const char* adapter;
  const char* tail;
  int width, height, bitsPerPixel;
  int exitCode;
  std::string console;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.adapter << " [" << c.tail << "] " << c.width << "x" << c.height << "x" << c.bitsPerPixel;
}

class Failure : public testing::TestWithParam<FailureCase> {};

TEST_P(Failure, EndsWithItsMessageAndLeavesTheTextScreen) {
  const FailureCase& c = GetParam();
  const Session session = runViewer(pictureExe(c.width, c.height, c.bitsPerPixel), on(c.adapter, c.tail));
  EXPECT_FALSE(session.held);
  EXPECT_EQ(session.result.outcome, pcsim::Outcome::Exited) << session.result.message;
  EXPECT_EQ(session.result.exitCode, c.exitCode);
  EXPECT_EQ(session.result.console, c.console);
  EXPECT_TRUE(session.result.textMode);
  EXPECT_TRUE(session.modeEvents.empty()) << "the display must stay untouched:\n" << session.events;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Refused, Failure, testing::Values(
    FailureCase{"cga", "", 640, 200, 4, 2, WrongAdapter},
    FailureCase{"hercules", "", 720, 348, 8, 2, WrongAdapter},
    FailureCase{"hercules", "", 320, 200, 8, 2, WrongAdapter},
    FailureCase{"ega", "", 640, 480, 8, 2, WrongAdapter},
    FailureCase{"cga", "", 640, 200, 8, 2, WrongAdapter},
    FailureCase{"ega", "", 320, 200, 8, 2, WrongAdapter},
    FailureCase{"vga", " /EGA", 320, 200, 8, 2, WrongAdapter},
    FailureCase{"vga", " /HER", 640, 480, 4, 2, WrongAdapter},
    FailureCase{"vga", " /CGA", 320, 200, 8, 2, WrongAdapter}));

INSTANTIATE_TEST_SUITE_P(NoAdapter, Failure, testing::Values(
    FailureCase{"mda", "", 640, 480, 4, 1, NoAdapter + Help},
    FailureCase{"mda", "", 720, 348, 1, 1, NoAdapter + Help}));

INSTANTIATE_TEST_SUITE_P(PrintingSwitches, Failure, testing::Values(
    FailureCase{"vga", " /VER", 640, 480, 4, 0, Version},
    FailureCase{"vga", " /ver /DIS", 640, 480, 4, 0, Version},
    FailureCase{"vga", " ?", 640, 480, 4, 0, Help + Version},
    FailureCase{"mda", " /CGA ?", 640, 480, 4, 0, Help + Version},
    FailureCase{"none", " /VER", 640, 480, 4, 0, Version}));
// clang-format on

// --- Every processor from the 8086 on ---------------------------------------------

struct Processor {
  const char* name;
  pcsim::CpuModel model;
};

void PrintTo(const Processor& p, std::ostream* os) { *os << p.name; }

class AnyProcessor : public testing::TestWithParam<Processor> {};

// The viewer is 8086 code: it shows the picture on every processor and
// ends with the key's code, printing nothing.
TEST_P(AnyProcessor, ShowsThePictureAndEndsWithTheKey) {
  RunOptions options = on("vga");
  options.cpu = GetParam().model;
  const Picture picture = makePicture(64, 48, 4, format::EncodingChoice::RunLength, testPattern);
  const Session session = runViewer(exeOf(picture), options);
  EXPECT_EQ(session.result.outcome, pcsim::Outcome::Exited) << session.result.message;
  EXPECT_EQ(session.result.exitCode, 'x');
  EXPECT_EQ(session.result.console, "");
  ASSERT_TRUE(session.held) << session.events;
  EXPECT_EQ(pictureDifference(session.heldScreen, picture, Colours::Dac), "");
}

INSTANTIATE_TEST_SUITE_P(Processors, AnyProcessor,
                         testing::Values(Processor{"8086", pcsim::CpuModel::I8086},
                                         Processor{"286", pcsim::CpuModel::I286},
                                         Processor{"386", pcsim::CpuModel::I386}));

// --- The hold and the exit code -------------------------------------------------

struct HoldCase {
  const char* name;
  const char* tail;
  const char* keyScript;     // typed from the start
  const char* keyAfterHold;  // typed once the viewer waits for a key
  int exitCode;
  double minSeconds, maxSeconds;  // virtual time of the whole run
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class Hold : public testing::TestWithParam<HoldCase> {};

TEST_P(Hold, EndsAsAskedAndGivesTheTimerBack) {
  const HoldCase& c = GetParam();
  RunOptions options = on("vga", c.tail);
  options.keyScript = c.keyScript;
  options.keyAfterHold = c.keyAfterHold;
  const Session session = runViewer(pictureExe(64, 48, 4), options);
  EXPECT_EQ(session.result.outcome, pcsim::Outcome::Exited) << session.result.message << "\n" << session.events;
  EXPECT_EQ(session.result.exitCode, c.exitCode);
  EXPECT_GE(session.result.seconds, c.minSeconds);
  EXPECT_LE(session.result.seconds, c.maxSeconds);
  EXPECT_EQ(session.tickVectorAfter, session.tickVectorBefore);
  EXPECT_TRUE(session.result.textMode);
}

// 18 ticks count a second: 18 / 18.2065 s.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Holds, Hold, testing::Values(
    HoldCase{"KeyEndsTheWait", "", "", "x", 'x', 0, 1},
    HoldCase{"KeyTypedBeforeTheHold", "", "q", "", 'q', 0, 0.5},
    HoldCase{"FunctionKeyGivesZero", "", "", "f1", 0, 0, 1},
    HoldCase{"CtrlBGivesTwo", "", "", "ctrl-b", 2, 0, 1},
    HoldCase{"NoHoldAtAll", " /W00", "", "", 0, 0, 0.2},
    HoldCase{"OneSecond", " /W1", "", "", 0, 0.95, 1.1},
    HoldCase{"OneDigit", " /W3", "", "", 0, 2.9, 3.1},
    HoldCase{"KeysDoNotShortenATimedHold", " /W2", "k@0.5s", "", 0, 1.9, 2.1},
    HoldCase{"KeyCutsATimedHoldShort", " /W9 /KEY", "k@1s", "", 'k', 1, 1.2},
    HoldCase{"KeyTypedBeforeAKeyHold", " /KEY /W5", "z", "", 'z', 0, 0.2},
    HoldCase{"ThirdDigitIsNotRead", " /W123", "", "", 0, 11.7, 12.1},
    HoldCase{"KeyInsideAWaitsStepIsNoSwitch", " /W2/KEY", "k@0.5s", "", 0, 1.9, 2.1},
    HoldCase{"LaterWaitWins", " /W1 /W2", "", "", 0, 1.9, 2.1},
    HoldCase{"WaitWithoutADigitKeepsTheEarlier", " /W2 /Wx", "", "", 0, 1.9, 2.1},
    HoldCase{"WaitWithoutADigitWaitsForAKey", " /W", "", "x", 'x', 0, 1},
    HoldCase{"FunctionKeyCutsItShortWithZero", " /W9/KEY /KEY", "f2@2s", "", 0, 2, 2.2},
    HoldCase{"KeyWithoutAWaitChangesNothing", " /KEY", "", "y", 'y', 0, 1}));
// clang-format on

TEST(Hold, StayInGraphicsKeepsThePictureOnScreen) {
  const Session session = runViewer(pictureExe(640, 480, 4), on("vga", " /DIS"));
  ASSERT_TRUE(session.held);
  EXPECT_EQ(session.result.exitCode, 'x');
  EXPECT_FALSE(session.result.textMode);
  EXPECT_EQ(firstDifference(session.finalScreen, [&](int x, int y) { return session.heldScreen.at(x, y); }), "");
}

// A switch may name a mode the adapter does not have; the run still ends
// when the key comes, instead of waiting for a retrace that never ends.
TEST(Hold, AVgaModeOnAHerculesCardStillEnds) {
  const Session session = runViewer(pictureExe(320, 200, 8), on("hercules", " /VGA"));
  EXPECT_TRUE(session.held) << session.result.message;
  EXPECT_EQ(session.result.outcome, pcsim::Outcome::Exited) << session.result.message;
  EXPECT_EQ(session.result.exitCode, 'x');
}

TEST(Hold, HerculesGetsItsTextModeBack) {
  const Session session = runViewer(pictureExe(720, 348, 1), on("hercules"));
  ASSERT_TRUE(session.held);
  EXPECT_TRUE(session.result.textMode);
  EXPECT_EQ(session.modeEvents.back().text, "set mode 0x07") << session.events;
}

}  // namespace
}  // namespace viewer_test
