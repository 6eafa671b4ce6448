// The harness itself, proven with small guest programs whose screen, text
// and exit code are known: if these pass, a failing viewer test is the
// viewer's fault, not the harness's.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "dosbox_run.h"
#include "guest_screens.h"
#include "screen_compare.h"

namespace showpic::dosbox {
namespace {

const std::filesystem::path GuestDir = GUEST_DIR;

// A test case name made of the text's letters and digits.
std::string identifier(std::string text) {
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

DosboxRun pattern13Run(const std::string& machine, const std::string& key) {
  DosboxRun run;
  run.program = GuestDir / "pattern13.COM";
  run.machine = machine;
  run.keys = {key};
  run.screenshot = ScreenSize{320, 200};
  return run;
}

// --- Screen and key on the machine types that have mode 13h ---------------
// Their captures differ (vgaonly: 640x400 RGB; the Super VGA types: 320x200
// indexed, with another 6-to-8-bit widening); all come back alike.

class Mode13hScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(Mode13hScreen, ShowsThePatternAndEndsWithTheKeysCode) {
  SKIP_WITHOUT_DOSBOX();
  const DosboxOutcome outcome = runInDosbox(pattern13Run(GetParam(), "a"));
  ASSERT_TRUE(outcome.screen);
  EXPECT_TRUE(screensMatch(*outcome.screen, pattern13Screen()));
  EXPECT_EQ(outcome.exitCode, 'a');
}

INSTANTIATE_TEST_SUITE_P(MachineTypes, Mode13hScreen,
                         ::testing::Values("vgaonly", "svga_s3", "svga_et4000", "svga_paradise", "vesa_nolfb"));

// --- Keys and the exit codes they give --------------------------------------

struct KeyCase {
  const char* key;  // xdotool name
  int exitCode;     // the character code INT 16h returns
};

class KeyExitCode : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyExitCode, TheKeyTypedEndsTheWaitWithItsCharacterCode) {
  SKIP_WITHOUT_DOSBOX();
  const DosboxOutcome outcome = runInDosbox(pattern13Run("vgaonly", GetParam().key));
  EXPECT_EQ(outcome.exitCode, GetParam().exitCode);
  ASSERT_TRUE(outcome.screen);
  EXPECT_TRUE(screensMatch(*outcome.screen, pattern13Screen()));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyExitCode,
                         ::testing::Values(KeyCase{"shift+z", 'Z'}, KeyCase{"Return", 13}, KeyCase{"Escape", 27},
                                           KeyCase{"ctrl+b", 2}, KeyCase{"F1", 0}, KeyCase{"space", ' '}),
                         [](const ::testing::TestParamInfo<KeyCase>& testCase) {
                           return identifier(testCase.param.key);
                         });

// --- Console text by redirection, command tail, exit codes -------------------

struct ConsoleCase {
  const char* tail;
  int exitCode;
};

class ConsoleCapture : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleCapture, ReturnsThePrintedTextAndTheExitCode) {
  SKIP_WITHOUT_DOSBOX();
  DosboxRun run;
  run.program = GuestDir / "tailecho.COM";
  run.commandTail = GetParam().tail;
  run.captureConsole = true;
  const DosboxOutcome outcome = runInDosbox(run);
  // DOS hands the program everything after its name, the space included.
  EXPECT_EQ(outcome.console, "Hello from the DOS guest.\r\nTail: [ " + std::string(GetParam().tail) + "]\r\n");
  EXPECT_EQ(outcome.exitCode, GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(Tails, ConsoleCapture,
                         ::testing::Values(ConsoleCase{"0", 0}, ConsoleCase{"1", 1}, ConsoleCase{"128 /VER ?", 128},
                                           ConsoleCase{"255", 255}, ConsoleCase{"/W5 /KEY", 0}),
                         [](const ::testing::TestParamInfo<ConsoleCase>& testCase) {
                           return identifier(testCase.param.tail);
                         });

// --- Runs that cannot complete say why, within their time bound ------------

TEST(DosboxRunFailure, AProgramStillWaitingForAKeyIsReportedAsATimeout) {
  SKIP_WITHOUT_DOSBOX();
  DosboxRun run;
  run.program = GuestDir / "pattern13.COM";
  run.timeoutSeconds = 8;
  try {
    runInDosbox(run);
    FAIL() << "the run should have timed out";
  } catch (const DosboxError& e) {
    EXPECT_NE(std::string(e.what()).find("did not end"), std::string::npos) << e.what();
  }
}

TEST(DosboxRunFailure, AScreenThatNeverTakesTheModesSizeIsReported) {
  SKIP_WITHOUT_DOSBOX();
  DosboxRun run = pattern13Run("vgaonly", "a");
  run.screenshot = ScreenSize{640, 480};
  run.timeoutSeconds = 8;
  try {
    runInDosbox(run);
    FAIL() << "the run should have failed";
  } catch (const DosboxError& e) {
    EXPECT_NE(std::string(e.what()).find("never settled at 640x480"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("640x400"), std::string::npos) << "names the size seen: " << e.what();
  }
}

TEST(DosboxRunFailure, AProgramThatEndsBeforeItsKeysIsReported) {
  SKIP_WITHOUT_DOSBOX();
  DosboxRun run;
  run.program = GuestDir / "tailecho.COM";
  run.commandTail = "7";
  run.keys = {"a"};
  run.screenshot = ScreenSize{720, 400};
  run.screenshotAfterExit = true;
  run.timeoutSeconds = 20;
  try {
    runInDosbox(run);
    FAIL() << "the run should have failed";
  } catch (const DosboxError& e) {
    EXPECT_NE(std::string(e.what()).find("ended (exit code 7) before the keys were typed"), std::string::npos)
        << e.what();
  }
}

TEST(DosboxRun, TheScreenAfterTheEndIsWhatTheProgramLeft) {
  SKIP_WITHOUT_DOSBOX();
  DosboxRun run = pattern13Run("vgaonly", "a");
  run.screenshot = ScreenSize{720, 400};  // back in text mode 3
  run.screenshotAfterExit = true;
  const DosboxOutcome outcome = runInDosbox(run);
  ASSERT_TRUE(outcome.screen);
  EXPECT_TRUE(screensMatch(*outcome.screen, RgbImage(720, 400), 0)) << "a cleared text screen, cursor hidden";
  EXPECT_EQ(outcome.exitCode, 'a');
}

TEST(DosboxRunFailure, AMissingProgramIsABadRequest) {
  SKIP_WITHOUT_DOSBOX();
  DosboxRun run;
  run.program = GuestDir / "absent.COM";
  EXPECT_THROW(runInDosbox(run), DosboxError);
}

}  // namespace
}  // namespace showpic::dosbox
