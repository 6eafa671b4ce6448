// What the viewer leaves on the screen when it has ended, in DOSBox: a
// clean text mode, or with /DIS the picture still in its graphics mode.
#include <gtest/gtest.h>

#include <string>

#include "display/screen.h"
#include "dosbox_display.h"
#include "dosbox_run.h"
#include "screen_compare.h"
#include "test_pictures.h"
#include "tests/case_names.h"
#include "viewer_file.h"

namespace showpic::dosbox {
namespace {

using display::ScreenMode;
using format::EncodingChoice;

struct ExitCase {
  const char* name;
  const char* machine;
  const char* tail;
  int width, height, bitsPerPixel;
  ScreenMode mode;
};

DosboxOutcome runToTheEnd(const ExitCase& c, const ViewerFile& file, ScreenSize screen) {
  DosboxRun run;
  run.program = file.path();
  run.machine = c.machine;
  run.commandTail = c.tail;
  run.keys = {"e"};
  run.screenshot = screen;
  run.screenshotAfterExit = true;
  return runInDosbox(run);
}

// --- Back in text mode: 80 columns by 25 rows, cleared by the mode set ----------

// Every pixel black but those of the top left character cell, where the
// mode set put the cursor.
::testing::AssertionResult blankTextScreen(const format::RgbImage& screen) {
  const int cellWidth = screen.width / 80, cellHeight = screen.height / 25;
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x)
      if ((x >= cellWidth || y >= cellHeight) && screen.at(x, y) != format::Rgb{})
        return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << describe(screen.at(x, y));
  return ::testing::AssertionSuccess();
}

struct TextCase {
  ExitCase run;
  int textWidth, textHeight;  // the text mode's screen as DOSBox draws it (8-dot cells on hercules)
};

class TextModeGivenBack : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextModeGivenBack, TheScreenIsAClearedTextScreen) {
  SKIP_WITHOUT_DOSBOX();
  const ExitCase& c = GetParam().run;
  const ViewerFile file(testPattern(c.width, c.height, c.bitsPerPixel), c.bitsPerPixel, testPalette(c.bitsPerPixel));
  const DosboxOutcome outcome = runToTheEnd(c, file, {GetParam().textWidth, GetParam().textHeight});
  ASSERT_TRUE(outcome.screen);
  EXPECT_TRUE(blankTextScreen(*outcome.screen));
  EXPECT_EQ(outcome.exitCode, 'e');
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, TextModeGivenBack,
    ::testing::Values(TextCase{{"FromVga16Colours", "vgaonly", "", 640, 480, 4, ScreenMode::Vga640x480x16}, 720, 400},
                      TextCase{{"FromVga256Colours", "vgaonly", "", 320, 200, 8, ScreenMode::Vga320x200x256}, 720, 400},
                      TextCase{{"FromEga", "ega", "", 640, 350, 4, ScreenMode::Ega640x350x16}, 640, 350},
                      TextCase{{"FromCga", "cga", "", 640, 200, 1, ScreenMode::Cga640x200x2}, 640, 200},
                      TextCase{{"FromHercules", "hercules", "", 720, 348, 1, ScreenMode::Hercules720x348x2}, 640, 350}),
    [](const ::testing::TestParamInfo<TextCase>& testCase) { return std::string(testCase.param.run.name); });

// --- /DIS: the picture stays --------------------------------------------------------

class PictureKept : public ::testing::TestWithParam<ExitCase> {};

TEST_P(PictureKept, TheGraphicsScreenStaysAsDrawn) {
  SKIP_WITHOUT_DOSBOX();
  const ExitCase& c = GetParam();
  const ViewerFile file(testPattern(c.width, c.height, c.bitsPerPixel), c.bitsPerPixel, testPalette(c.bitsPerPixel),
                        EncodingChoice::RunLength);
  const display::ScreenModeInfo& screen = display::screenModeInfo(c.mode);
  const DosboxOutcome outcome = runToTheEnd(c, file, {screen.width, screen.height});
  ASSERT_TRUE(outcome.screen);
  const format::RgbImage shown =
      c.mode == ScreenMode::Hercules720x348x2 ? herculesInWhite(*outcome.screen) : *outcome.screen;
  EXPECT_TRUE(screensMatch(shown, file.expectedScreen(c.mode)));
  EXPECT_EQ(outcome.exitCode, 'e');
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, PictureKept,
    ::testing::Values(ExitCase{"Vga16Colours", "vgaonly", "/DIS", 640, 480, 4, ScreenMode::Vga640x480x16},
                      ExitCase{"Vga256Colours", "vgaonly", "/dis", 320, 200, 8, ScreenMode::Vga320x200x256},
                      ExitCase{"Hercules", "hercules", "/DIS", 720, 348, 1, ScreenMode::Hercules720x348x2}),
    test_cases::ByName());

}  // namespace
}  // namespace showpic::dosbox
