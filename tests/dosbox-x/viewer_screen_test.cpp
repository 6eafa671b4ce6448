// The real viewer showing real picture files in DOSBox-X, each on the
// machine of its adapter: the screen equals the picture as the format
// library shows it on that adapter (`showpic extract --as-shown`), and the
// key that ends the hold becomes the exit code.
//
// One table, run on two processors: on a 386 with the cga and hercules
// machines' cards named by their switches, and on an 8086, where the
// viewer (8086 code, which never takes the RAM in those machines' A000
// window for an EGA) finds every card by probing.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "display/screen.h"
#include "dosbox_display.h"
#include "dosbox_run.h"
#include "screen_compare.h"
#include "tests/viewer/viewer_texts.h"
#include "viewer_file.h"

namespace showpic::dosbox {
namespace {

// The viewer built is the 8086 one that tells RAM at A000 from an EGA.
constexpr bool ViewerRunsOnAn8086 = true;

using display::ScreenMode;
using format::EncodingChoice;

struct Processor {
  const char* name;      // of the test rows
  const char* cputype;   // DOSBox-X's
  bool probesEveryCard;  // false: the cga and hercules machines get the card's switch
  bool needsTheViewerFor8086;
};

constexpr Processor On386 = {"On386", "386", false, false};
constexpr Processor On8086 = {"On8086", "8086", true, true};

struct ScreenCase {
  const char* name;
  const char* machine;
  const char* cardSwitch;  // names the card where the viewer cannot tell it by probing
  int width, height, bitsPerPixel;
  EncodingChoice encoding;
  ScreenMode mode;
  const char* key;
  int exitCode;
};

class ViewerScreenInDosboxX : public ::testing::TestWithParam<std::tuple<Processor, ScreenCase>> {};

TEST_P(ViewerScreenInDosboxX, ShowsThePictureAndEndsWithTheKeysCode) {
  SKIP_WITHOUT_DOSBOX_X();
  const auto& [processor, c] = GetParam();
  if (processor.needsTheViewerFor8086 && !ViewerRunsOnAn8086) GTEST_SKIP() << "the viewer built needs a 386";
  const ViewerFile file = testPatternFile(c.width, c.height, c.bitsPerPixel, c.encoding);
  const display::ScreenModeInfo& screen = display::screenModeInfo(c.mode);

  DosboxRun run;
  run.program = file.path();
  run.machine = c.machine;
  run.cputype = processor.cputype;
  if (!processor.probesEveryCard) run.commandTail = c.cardSwitch;
  run.keys = {c.key};
  run.screenshot = ScreenSize{screen.width, screen.height};
  const DosboxOutcome outcome = runInDosboxX(run);

  ASSERT_TRUE(outcome.screen);
  EXPECT_TRUE(
      screensMatch(asTheLibraryShows(*outcome.screen, c.mode, DosboxXHerculesLit), file.expectedScreen(c.mode)));
  EXPECT_EQ(outcome.exitCode, c.exitCode);
}

// A picture for each adapter, on the machine that has it; raw and
// run-length data alike.
const ScreenCase Adapters[] = {
    {"CgaTwoColours", "cga", "/CGA", 640, 200, 1, EncodingChoice::Raw, ScreenMode::Cga640x200x2, "c", 'c'},
    {"HerculesTwoColours", "hercules", "/HER", 720, 348, 1, EncodingChoice::RunLength, ScreenMode::Hercules720x348x2,
     "h", 'h'},
    {"Ega16Colours", "ega", "", 640, 350, 4, EncodingChoice::RunLength, ScreenMode::Ega640x350x16, "Return", 13},
    {"Vga16Colours", "vgaonly", "", 640, 480, 4, EncodingChoice::Raw, ScreenMode::Vga640x480x16, "v", 'v'},
    {"Vga256Colours", "vgaonly", "", 320, 200, 8, EncodingChoice::RunLength, ScreenMode::Vga320x200x256, "Escape", 27},
};

INSTANTIATE_TEST_SUITE_P(Adapters, ViewerScreenInDosboxX,
                         ::testing::Combine(::testing::Values(On386, On8086), ::testing::ValuesIn(Adapters)),
                         [](const ::testing::TestParamInfo<std::tuple<Processor, ScreenCase>>& testCase) {
                           return std::string(std::get<1>(testCase.param).name) + std::get<0>(testCase.param).name;
                         });

// A PC whose only display is a monochrome display adapter has no graphics
// mode: the viewer, probing on the 8086, says so, shows its switches and
// ends with 1.
TEST(ViewerWithoutAGraphicsCardInDosboxX, SaysSoAndEndsWith1) {
  SKIP_WITHOUT_DOSBOX_X();
  const ViewerFile file = testPatternFile(640, 200, 1, EncodingChoice::Raw);
  DosboxRun run;
  run.program = file.path();
  run.machine = "mda";
  run.cputype = On8086.cputype;
  run.captureConsole = true;
  const DosboxOutcome outcome = runInDosboxX(run);
  EXPECT_EQ(outcome.console, viewer::printed(viewer::NoAdapterMessage) + viewer::printed(viewer::HelpText));
  EXPECT_EQ(outcome.exitCode, 1);
}

}  // namespace
}  // namespace showpic::dosbox
