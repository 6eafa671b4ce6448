// The viewer's texts and exit codes as a DOS user gets them: the real
// viewer in a real picture file, run by DOSBox with its output redirected.
#include <gtest/gtest.h>

#include <string>

#include "dosbox_run.h"
#include "tests/case_names.h"
#include "tests/viewer/viewer_texts.h"
#include "viewer_file.h"

namespace showpic::dosbox {
namespace {

using viewer::printed;

const std::string HelpLines = printed(viewer::HelpText);

std::string versionLines() { return printed(viewer::VersionMessage); }

// A small picture of the given depth.
ViewerFile smallPicture(int bitsPerPixel, int width = 16, int height = 8) {
  format::IndexedImage image(width, height);
  const unsigned mask = (1u << bitsPerPixel) - 1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) image.at(x, y) = static_cast<uint8_t>((x + y) & mask);
  format::Palette palette{};
  for (unsigned i = 0; i < 256; ++i) palette[i] = {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i)};
  return ViewerFile(image, bitsPerPixel, palette);
}

// A small 16-colour picture; the runs here end before it would be shown,
// or show it without holding it.
const ViewerFile& sixteenColourPicture() {
  static const ViewerFile file = smallPicture(4);
  return file;
}

DosboxOutcome runWithConsole(const std::string& tail, const std::string& cputype = "386",
                             const ViewerFile& picture = sixteenColourPicture(),
                             const std::string& machine = "vgaonly") {
  DosboxRun run;
  run.program = picture.path();
  run.machine = machine;
  run.cputype = cputype;
  run.commandTail = tail;
  run.captureConsole = true;
  return runInDosbox(run);
}

// --- The two printing switches ------------------------------------------------

enum class Printed { Version, HelpThenVersion };

struct PrintingCase {
  const char* name;
  const char* tail;
  Printed printed;
};

class PrintingSwitch : public ::testing::TestWithParam<PrintingCase> {};

TEST_P(PrintingSwitch, PrintsItsTextAndEndsWithExitCodeZero) {
  SKIP_WITHOUT_DOSBOX();
  const DosboxOutcome outcome = runWithConsole(GetParam().tail);
  const std::string expected = GetParam().printed == Printed::Version ? versionLines() : HelpLines + versionLines();
  EXPECT_EQ(outcome.console, expected);
  EXPECT_EQ(outcome.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Tails, PrintingSwitch,
                         ::testing::Values(PrintingCase{"Version", "/VER", Printed::Version},
                                           PrintingCase{"VersionInMixedCase", "/vEr", Printed::Version},
                                           PrintingCase{"VersionEndsTheScan", "/VER /DIS", Printed::Version},
                                           PrintingCase{"VersionBeforeHelp", "/VER ?", Printed::Version},
                                           PrintingCase{"Help", "?", Printed::HelpThenVersion},
                                           PrintingCase{"HelpBeforeVersion", "? /VER", Printed::HelpThenVersion},
                                           PrintingCase{"HelpAfterASwitch", "/DIS ?", Printed::HelpThenVersion},
                                           // "/W5 " is one switch of four characters; the scan then meets the "?".
                                           PrintingCase{"HelpAfterAHoldTime", "/W5 ?", Printed::HelpThenVersion}),
                         test_cases::ByName());

// --- Every processor type DOSBox has runs the viewer silently ------------------
// "/W0" shows the picture without holding it, so the run ends by itself.
// (DOSBox 0.74 has no 8086 or 286; the simulated PC runs those.)

class ProcessorType : public ::testing::TestWithParam<const char*> {};

TEST_P(ProcessorType, ProceedsSilentlyWithExitCodeZero) {
  SKIP_WITHOUT_DOSBOX();
  const DosboxOutcome outcome = runWithConsole("/W0", GetParam());
  EXPECT_EQ(outcome.console, "");
  EXPECT_EQ(outcome.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(CpuTypes, ProcessorType, ::testing::Values("386", "386_prefetch", "486_slow", "pentium_slow"),
                         [](const ::testing::TestParamInfo<const char*>& testCase) {
                           return std::string("cpu") + testCase.param;
                         });

// --- Pictures the adapter cannot show are refused before the screen changes ----

struct RefusalCase {
  const char* name;
  const char* machine;
  const char* tail;
  int width, height, bitsPerPixel;
};

class RefusedPicture : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedPicture, SaysSoAndEndsWithExitCodeTwo) {
  SKIP_WITHOUT_DOSBOX();
  const RefusalCase& c = GetParam();
  const ViewerFile picture = smallPicture(c.bitsPerPixel, c.width, c.height);
  const DosboxOutcome outcome = runWithConsole(c.tail, "386", picture, c.machine);
  EXPECT_EQ(outcome.console, "Inappropriate video card.\r\n");
  EXPECT_EQ(outcome.exitCode, 2);
}

INSTANTIATE_TEST_SUITE_P(Adapters, RefusedPicture,
                         ::testing::Values(RefusalCase{"CgaSixteenColours", "cga", "", 64, 32, 4},
                                           RefusalCase{"HerculesTwoHundredFiftySixColours", "hercules", "", 64, 32, 8},
                                           RefusalCase{"EgaSwitchTwoHundredFiftySixColours", "vgaonly", "/EGA", 320,
                                                       200, 8},
                                           // Probing finds the EGA; a 320x200 picture needs no Super VGA search.
                                           RefusalCase{"EgaProbedTwoHundredFiftySixColours", "ega", "", 320, 200, 8}),
                         test_cases::ByName());

}  // namespace
}  // namespace showpic::dosbox
