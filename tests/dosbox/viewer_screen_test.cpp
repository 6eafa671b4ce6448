// The real viewer showing real picture files in DOSBox: on each adapter the
// screen equals the picture as the format library decodes it from the
// file, and the key that ends the hold becomes the exit code.
#include <gtest/gtest.h>

#include <string>

#include "display/screen.h"
#include "dosbox_display.h"
#include "dosbox_run.h"
#include "screen_compare.h"
#include "tests/case_names.h"
#include "viewer_file.h"

namespace showpic::dosbox {
namespace {

using display::ScreenMode;
using format::EncodingChoice;

struct ScreenCase {
  const char* name;
  const char* machine;
  const char* tail;  // the command tail: empty to find the card by probing
  int width, height, bitsPerPixel;
  EncodingChoice encoding;
  ScreenMode mode;
  const char* key;  // nullptr: no key, the hold ends by itself
  int exitCode;
};

class ViewerScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ViewerScreen, ShowsThePictureAndEndsWithTheKeysCode) {
  SKIP_WITHOUT_DOSBOX();
  const ScreenCase& c = GetParam();
  const ViewerFile file = testPatternFile(c.width, c.height, c.bitsPerPixel, c.encoding);
  const display::ScreenModeInfo& screen = display::screenModeInfo(c.mode);

  DosboxRun run;
  run.program = file.path();
  run.machine = c.machine;
  run.commandTail = c.tail;
  if (c.key) run.keys = {c.key};
  run.screenshot = ScreenSize{screen.width, screen.height};
  const DosboxOutcome outcome = runInDosbox(run);

  ASSERT_TRUE(outcome.screen);
  EXPECT_TRUE(screensMatch(asTheLibraryShows(*outcome.screen, c.mode), file.expectedScreen(c.mode)));
  EXPECT_EQ(outcome.exitCode, c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, ViewerScreen,
    ::testing::Values(ScreenCase{"Vga16ColoursRaw", "vgaonly", "", 640, 480, 4, EncodingChoice::Raw,
                                 ScreenMode::Vga640x480x16, "a", 'a'},
                      ScreenCase{"Vga16ColoursRunLength", "vgaonly", "", 640, 480, 4, EncodingChoice::RunLength,
                                 ScreenMode::Vga640x480x16, "Return", 13},
                      ScreenCase{"Vga256ColoursRaw", "vgaonly", "", 320, 200, 8, EncodingChoice::Raw,
                                 ScreenMode::Vga320x200x256, "z", 'z'},
                      ScreenCase{"Vga256ColoursRunLength", "vgaonly", "", 320, 200, 8, EncodingChoice::RunLength,
                                 ScreenMode::Vga320x200x256, "Escape", 27},
                      ScreenCase{"Ega16Colours", "ega", "", 640, 350, 4, EncodingChoice::RunLength,
                                 ScreenMode::Ega640x350x16, "b", 'b'},
                      // DOSBox's cga and hercules machines answer the EGA memory probe:
                      // the card is named by its switch.
                      ScreenCase{"CgaTwoColours", "cga", "", 640, 200, 1, EncodingChoice::Raw, ScreenMode::Cga640x200x2,
                                 "c", 'c'},
                      ScreenCase{"HerculesTwoColours", "hercules", "", 720, 348, 1, EncodingChoice::RunLength,
                                 ScreenMode::Hercules720x348x2, "h", 'h'},
                      // Smaller than the screen, with plane lines and rows that end
                      // inside a byte: the rest of the screen shows colour 0.
                      ScreenCase{"Vga16ColoursOddSize", "vgaonly", "", 203, 97, 4, EncodingChoice::RunLength,
                                 ScreenMode::Vga640x480x16, "o", 'o'},
                      ScreenCase{"Vga256ColoursOddSize", "vgaonly", "", 201, 77, 8, EncodingChoice::Raw,
                                 ScreenMode::Vga320x200x256, "p", 'p'},
                      // A plain VGA has no 640x480 256-colour mode: the top left shows.
                      ScreenCase{"Vga256ColoursLargerThanTheScreen", "vgaonly", "", 640, 480, 8,
                                 EncodingChoice::RunLength, ScreenMode::Vga320x200x256, "q", 'q'},
                      // One-bit pictures keep the adapter's default colours.
                      ScreenCase{"VgaTwoColours", "vgaonly", "", 640, 480, 1, EncodingChoice::Raw,
                                 ScreenMode::Vga640x480x16, "r", 'r'},
                      ScreenCase{"EgaTwoColours", "ega", "", 640, 350, 1, EncodingChoice::RunLength,
                                 ScreenMode::Ega640x350x16, "s", 's'},
                      // Timed holds, on the real timer: one runs out by itself (six seconds
                      // leave a loaded machine time to capture it first), one is
                      // cut short by a key.
                      ScreenCase{"TimedHoldRunsOut", "vgaonly", "/W6", 320, 200, 8, EncodingChoice::RunLength,
                                 ScreenMode::Vga320x200x256, nullptr, 0},
                      ScreenCase{"TimedHoldCutShortByAKey", "vgaonly", "/W30 /KEY", 640, 480, 4, EncodingChoice::Raw,
                                 ScreenMode::Vga640x480x16, "k", 'k'}),
    test_cases::ByName());

// Super VGA: 640x480 with 256 colours in 64 KB banks, the chip found by
// probing or named by its switch. Rows 102, 204, 307 and 409 cross a bank.
INSTANTIATE_TEST_SUITE_P(
    SuperVga, ViewerScreen,
    ::testing::Values(ScreenCase{"ParadiseProbed", "svga_paradise", "", 640, 480, 8, EncodingChoice::RunLength,
                                 ScreenMode::Svga640x480x256, "a", 'a'},
                      ScreenCase{"ParadiseBySwitch", "svga_paradise", "/PAR", 640, 480, 8, EncodingChoice::Raw,
                                 ScreenMode::Svga640x480x256, "b", 'b'},
                      ScreenCase{"TsengProbed", "svga_et4000", "", 640, 480, 8, EncodingChoice::Raw,
                                 ScreenMode::Svga640x480x256, "c", 'c'},
                      ScreenCase{"TsengBySwitch", "svga_et4000", "/TNG", 640, 480, 8, EncodingChoice::RunLength,
                                 ScreenMode::Svga640x480x256, "d", 'd'},
                      ScreenCase{"VesaS3Probed", "svga_s3", "", 640, 480, 8, EncodingChoice::RunLength,
                                 ScreenMode::Svga640x480x256, "e", 'e'},
                      ScreenCase{"VesaS3BySwitch", "svga_s3", "/VSA", 640, 480, 8, EncodingChoice::Raw,
                                 ScreenMode::Svga640x480x256, "f", 'f'},
                      ScreenCase{"VesaWithoutLinearFrameBufferProbed", "vesa_nolfb", "", 640, 480, 8,
                                 EncodingChoice::Raw, ScreenMode::Svga640x480x256, "g", 'g'},
                      ScreenCase{"VesaWithoutLinearFrameBufferBySwitch", "vesa_nolfb", "/VSA", 640, 480, 8,
                                 EncodingChoice::RunLength, ScreenMode::Svga640x480x256, "h", 'h'},
                      // Smaller than the screen: the rest shows colour 0.
                      ScreenCase{"ParadiseOddSize", "svga_paradise", "/PAR", 517, 411, 8, EncodingChoice::RunLength,
                                 ScreenMode::Svga640x480x256, "i", 'i'}),
    test_cases::ByName());

}  // namespace
}  // namespace showpic::dosbox
