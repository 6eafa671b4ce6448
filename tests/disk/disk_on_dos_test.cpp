// A disk from `showpic disk`, mounted as drive A (imgmount) and shown by
// its SHOW.BAT on a real DOS client: the first picture is on the screen
// pixel for pixel as `showpic extract --as-shown` has it. Built once for
// DOSBox-X (DISK_ON_DOSBOX_X: an XT with an 8086 and a CGA, a 386 with a
// VGA) and once for DOSBox 0.74 (a CGA machine, whose card the viewer
// cannot tell from an EGA there, named by the switch of --show; a VGA).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dosbox_run.h"
#include "screen_compare.h"
#include "screen_file.h"
#include "tests/case_names.h"
#include "tests/cli/showpic_runner.h"
#include "viewer_file.h"

namespace showpic::dosbox {
namespace {

struct DiskCase {
  const char* name;
  const char* machine;
  const char* cputype;
  int width, height, bits;  // the first picture
  const char* adapter;      // extract --as-shown
  const char* show;         // --show; "" for the default
  // The key typed while the first picture is held: it waits in the
  // keyboard buffer for the PAUSE at the end of the show. DOSBox-X types
  // it at a moment of emulated time (the CGA's text screen has the
  // picture's size, and would stand still as long as a floppy takes to
  // load the viewer); DOSBox once the screen stands still.
  const char* key;
};

#ifdef DISK_ON_DOSBOX_X
#define SKIP_WITHOUT_CLIENT() SKIP_WITHOUT_DOSBOX_X()
DosboxOutcome runOnClient(const DosboxRun& run) { return runInDosboxX(run); }
const DiskCase Cases[] = {
    // Both held from about 1 s to 6 s of emulated time (the VGA picture faded in first).
    {"XtWithCga", "cga", "8086", 640, 200, 1, "cga", "", "space@3"},
    {"VgaWithFades", "vgaonly", "386", 320, 200, 8, "vga", "", "space@3"},
};
#else
#define SKIP_WITHOUT_CLIENT() SKIP_WITHOUT_DOSBOX()
DosboxOutcome runOnClient(const DosboxRun& run) { return runInDosbox(run); }
const DiskCase Cases[] = {
    {"CgaNamedBySwitch", "cga", "386", 640, 200, 1, "cga", "/W05 /CGA", "space"},
    {"VgaWithFades", "vgaonly", "386", 320, 200, 8, "vga", "", "space"},
};
#endif

class DiskOnDos : public ::testing::TestWithParam<DiskCase> {};

TEST_P(DiskOnDos, ShowBatShowsTheFirstPictureAsExtractHasIt) {
  SKIP_WITHOUT_CLIENT();
  const DiskCase& c = GetParam();
  cli::testing::Scratch s;
  s.write("FIRST.EXE", testPatternFile(c.width, c.height, c.bits).bytes());
  s.write("SECOND.EXE", testPatternFile(320, 200, 4).bytes());
  std::vector<std::string> args = {"disk", "FIRST.EXE", "SECOND.EXE", "-o", "PICTURES.IMG"};
  if (*c.show) args.insert(args.end(), {"--show", c.show});
  const cli::testing::RunResult disk = s.showpic(args);
  ASSERT_EQ(disk.exitCode, 0) << disk.err;
  const cli::testing::RunResult extract =
      s.showpic({"extract", "FIRST.EXE", "--as-shown", c.adapter, "-o", "expected.png"});
  ASSERT_EQ(extract.exitCode, 0) << extract.err;

  DosboxRun run;
  run.floppy = s.path("PICTURES.IMG");
  run.program = "SHOW.BAT";
  run.machine = c.machine;
  run.cputype = c.cputype;
  run.keys = {c.key};
  run.screenshot = ScreenSize{c.width, c.height};
  run.timeoutSeconds = 40;
  const DosboxOutcome outcome = runOnClient(run);
  ASSERT_TRUE(outcome.screen);
  EXPECT_TRUE(screensMatch(*outcome.screen, loadScreen(s.path("expected.png"))));
}

INSTANTIATE_TEST_SUITE_P(Machines, DiskOnDos, ::testing::ValuesIn(Cases), test_cases::ByName());

}  // namespace
}  // namespace showpic::dosbox
