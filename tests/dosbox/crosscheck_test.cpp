// The simulated PC's display models against DOSBox: the same program, run
// in both on the same kind of adapter, must leave the same screen while it
// waits for a key, and end with the same exit code once the key comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dosbox_display.h"
#include "dosbox_run.h"
#include "pcsim/machine.h"
#include "screen_compare.h"
#include "test_pictures.h"
#include "tests/case_names.h"
#include "viewer_file.h"

namespace showpic::dosbox {
namespace {

const std::filesystem::path GuestDir = GUEST_DIR;

// The simulated PC's card for each DOSBox machine type.
std::string pcsimAdapterFor(const std::string& machine) {
  if (machine == "vgaonly") return "vga";
  if (machine == "svga_paradise") return "paradise";
  if (machine == "svga_et4000") return "tseng";
  if (machine == "svga_s3" || machine == "vesa_nolfb") return "vesa";
  return machine;  // ega, cga, hercules
}

std::vector<uint8_t> readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Program {
  std::filesystem::path path;
  pcsim::ProgramFormat format;
};

// Runs `program` in both machines, types "x" once it waits, and compares the
// screens; returns the exit code, the same in both.
int expectSameInBoth(const Program& program, const std::string& machine, const std::string& tail) {
  pcsim::MachineConfig config;
  config.adapter = pcsimAdapterFor(machine);
  pcsim::Machine pc(config);
  pc.load(readBytes(program.path), tail.empty() ? std::string() : " " + tail, program.format);
  const pcsim::RunResult waiting = pc.run();
  EXPECT_EQ(waiting.outcome, pcsim::Outcome::WaitingForKey) << waiting.message;
  if (waiting.outcome != pcsim::Outcome::WaitingForKey) return -1;
  const format::RgbImage simulatedScreen = pc.screen();
  pc.pressKey(pcsim::parseKeyScript("x").front());
  const pcsim::RunResult ended = pc.run();
  EXPECT_EQ(ended.outcome, pcsim::Outcome::Exited) << ended.message;

  // DOSBox is asked for a screen of the size the simulated PC shows.
  DosboxRun run;
  run.program = program.path;
  run.machine = machine;
  run.commandTail = tail;
  run.keys = {"x"};
  run.screenshot = ScreenSize{simulatedScreen.width, simulatedScreen.height};
  const DosboxOutcome dosbox = runInDosbox(run);
  EXPECT_TRUE(dosbox.screen);
  if (!dosbox.screen) return -1;
  const format::RgbImage dosboxScreen = machine == "hercules" ? herculesInWhite(*dosbox.screen) : *dosbox.screen;

  EXPECT_TRUE(screensMatch(simulatedScreen, dosboxScreen)) << "simulated PC (actual) against DOSBox (expected)";
  EXPECT_EQ(ended.exitCode, dosbox.exitCode);
  return dosbox.exitCode;
}

// --- Guest programs that drive the hardware themselves --------------------------
// This directory's own mode 13h guest, and the display models' test programs
// (tests/video/guests), each on the DOSBox machine types it is meant for.

struct GuestCase {
  std::string name;
  std::filesystem::path file;
  std::string machine;
};

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::vector<GuestCase> guestCases() {
  std::vector<GuestCase> cases = {{"pattern13", GuestDir / "pattern13.COM", "vgaonly"}};
  // "NAME:MACHINE[,MACHINE...] NAME:MACHINE ...": one case per machine.
  for (const std::string& entry : split(VIDEO_GUESTS, ' ')) {
    const size_t colon = entry.find(':');
    const std::string name = entry.substr(0, colon);
    const std::vector<std::string> machines = split(entry.substr(colon + 1), ',');
    for (const std::string& machine : machines) {
      cases.push_back({machines.size() > 1 ? name + "_" + machine : name,
                       std::filesystem::path(VIDEO_GUEST_DIR) / (name + ".COM"), machine});
    }
  }
  return cases;
}

class GuestOnBothMachines : public ::testing::TestWithParam<GuestCase> {};

TEST_P(GuestOnBothMachines, LeavesTheSameScreenAndExitCode) {
  SKIP_WITHOUT_DOSBOX();
  const GuestCase& c = GetParam();
  ASSERT_TRUE(std::filesystem::exists(c.file)) << c.file;
  expectSameInBoth({c.file, pcsim::ProgramFormat::Com}, c.machine, "");
}

INSTANTIATE_TEST_SUITE_P(Guests, GuestOnBothMachines, ::testing::ValuesIn(guestCases()), test_cases::ByName());

// --- The viewer, which drives every base adapter ---------------------------------

// Every card is found by probing, also on DOSBox's cga and hercules
// machines, which keep memory at A000 where the simulated PC has none: the
// viewer never takes that memory for an EGA.
struct PictureCase {
  const char* name;
  const char* machine;
  const char* tail;
  int width, height, bitsPerPixel;
  format::EncodingChoice encoding;
};

class ViewerOnBothMachines : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ViewerOnBothMachines, LeavesTheSameScreenAndExitCode) {
  SKIP_WITHOUT_DOSBOX();
  const PictureCase& c = GetParam();
  const ViewerFile file(testPattern(c.width, c.height, c.bitsPerPixel), c.bitsPerPixel, testPalette(c.bitsPerPixel),
                        c.encoding);
  EXPECT_EQ(expectSameInBoth({file.path(), pcsim::ProgramFormat::Exe}, c.machine, c.tail), 'x');
}

using format::EncodingChoice;
INSTANTIATE_TEST_SUITE_P(
    Adapters, ViewerOnBothMachines,
    ::testing::Values(PictureCase{"Vga16Colours", "vgaonly", "", 640, 480, 4, EncodingChoice::RunLength},
                      PictureCase{"Vga256Colours", "vgaonly", "", 320, 200, 8, EncodingChoice::Raw},
                      PictureCase{"VgaTwoColours", "vgaonly", "", 640, 480, 1, EncodingChoice::Raw},
                      PictureCase{"Ega16Colours", "ega", "", 640, 350, 4, EncodingChoice::Raw},
                      PictureCase{"EgaTwoColours", "ega", "", 640, 350, 1, EncodingChoice::RunLength},
                      PictureCase{"CgaTwoColours", "cga", "", 640, 200, 1, EncodingChoice::RunLength},
                      PictureCase{"HerculesTwoColours", "hercules", "", 720, 348, 1, EncodingChoice::Raw},
                      PictureCase{"Paradise", "svga_paradise", "", 640, 480, 8, EncodingChoice::RunLength},
                      PictureCase{"Tseng", "svga_et4000", "", 640, 480, 8, EncodingChoice::Raw},
                      PictureCase{"VesaS3", "svga_s3", "", 640, 480, 8, EncodingChoice::Raw},
                      PictureCase{"VesaWithoutLinearFrameBuffer", "vesa_nolfb", "", 640, 480, 8,
                                  EncodingChoice::RunLength}),
    test_cases::ByName());

}  // namespace
}  // namespace showpic::dosbox
