// The whole road a user takes: an ordinary image, made into a
// self-displaying picture by `showpic make` for each display, shown by DOSBox
// on that display. The screen equals the picture as the format library
// decodes it from the made file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/screen.h"
#include "dosbox_display.h"
#include "dosbox_run.h"
#include "screen_compare.h"
#include "viewer_file.h"

namespace showpic::dosbox {
namespace {

using display::ScreenMode;

// The demo image the build draws: a scene with gradients, reflections and
// fine detail, which every target must dither or reduce.
const std::filesystem::path DemoImage = SHOWPIC_DEMO_IMAGE;
const std::filesystem::path Showpic = SHOWPIC_COMMAND;

// Runs `showpic make` for `target` and returns the bytes of the file made.
std::vector<uint8_t> makePicture(const std::string& target) {
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("made-" + target + "-" + std::to_string(::getpid()) + ".EXE");
  const std::string command = "'" + Showpic.string() + "' make '" + DemoImage.string() + "' --target " + target +
                              " --output '" + out.string() + "' --force >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(out, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove(out);
  return bytes;
}

struct MadeCase {
  const char* target;  // showpic make --target
  const char* machine;
  const char* tail;  // the command tail
  ScreenMode mode;
};

class MadePicture : public ::testing::TestWithParam<MadeCase> {};

TEST_P(MadePicture, ShowsInDosboxAsTheFileDescribesIt) {
  SKIP_WITHOUT_DOSBOX();
  const MadeCase& c = GetParam();
  std::vector<uint8_t> bytes = makePicture(c.target);
  ASSERT_FALSE(bytes.empty());
  const ViewerFile file(std::move(bytes));
  const display::ScreenModeInfo& screen = display::screenModeInfo(c.mode);

  DosboxRun run;
  run.program = file.path();
  run.machine = c.machine;
  run.commandTail = c.tail;
  run.keys = {"Return"};
  run.screenshot = ScreenSize{screen.width, screen.height};
  const DosboxOutcome outcome = runInDosbox(run);

  ASSERT_TRUE(outcome.screen);
  const format::RgbImage shown =
      c.mode == ScreenMode::Hercules720x348x2 ? herculesInWhite(*outcome.screen) : *outcome.screen;
  EXPECT_TRUE(screensMatch(shown, file.expectedScreen(c.mode)));
  EXPECT_EQ(outcome.exitCode, 13);
}

INSTANTIATE_TEST_SUITE_P(Targets, MadePicture,
                         ::testing::Values(MadeCase{"vga256", "vgaonly", "", ScreenMode::Vga320x200x256},
                                           MadeCase{"vga16", "vgaonly", "", ScreenMode::Vga640x480x16},
                                           MadeCase{"ega16", "ega", "", ScreenMode::Ega640x350x16},
                                           MadeCase{"cga", "cga", "", ScreenMode::Cga640x200x2},
                                           MadeCase{"hercules", "hercules", "", ScreenMode::Hercules720x348x2},
                                           MadeCase{"svga256", "svga_s3", "", ScreenMode::Svga640x480x256}),
                         [](const ::testing::TestParamInfo<MadeCase>& testCase) {
                           return std::string(testCase.param.target);
                         });

}  // namespace
}  // namespace showpic::dosbox
