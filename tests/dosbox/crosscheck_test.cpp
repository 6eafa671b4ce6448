// The simulated PC's display models against DOSBox: the same program, run
// in both on the same kind of adapter, must leave the same screen while it
// waits for a key, and end with the same exit code once the key comes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dosbox_display.h"
#include "dosbox_run.h"
#include "pcsim/machine.h"
#include "screen_compare.h"
#include "test_pictures.h"
#include "viewer_file.h"

namespace showpic::dosbox {
namespace {

const std::filesystem::path GuestDir = GUEST_DIR;

// The simulated PC's card for each DOSBox machine type.
std::string pcsimAdapterFor(const std::string& machine) {
  if (machine == "vgaonly") return "vga";
  return machine;  // ega, cga, hercules
}

format::RgbImage asRgbImage(const pcsim::Image& image) {
  format::RgbImage out(image.width, image.height);
  for (size_t i = 0; i < image.pixels.size(); ++i)
    out.pixels[i] = {image.pixels[i].r, image.pixels[i].g, image.pixels[i].b};
  return out;
}

std::vector<uint8_t> readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Program {
  std::filesystem::path path;
  pcsim::ProgramFormat format;
};

// Runs `program` in both machines with the key "x" and compares.
void expectSameInBoth(const Program& program, const std::string& machine, const std::string& tail,
                      ScreenSize size) {
  DosboxRun run;
  run.program = program.path;
  run.machine = machine;
  run.commandTail = tail;
  run.keys = {"x"};
  run.screenshot = size;
  const DosboxOutcome dosbox = runInDosbox(run);
  ASSERT_TRUE(dosbox.screen);
  const format::RgbImage dosboxScreen = machine == "hercules" ? herculesInWhite(*dosbox.screen) : *dosbox.screen;

  pcsim::MachineConfig config;
  config.adapter = pcsimAdapterFor(machine);
  pcsim::Machine pc(config);
  pc.load(readBytes(program.path), tail.empty() ? std::string() : " " + tail, program.format);
  pcsim::RunResult waiting = pc.run();
  ASSERT_EQ(waiting.outcome, pcsim::Outcome::WaitingForKey) << waiting.message;
  const format::RgbImage simulatedScreen = asRgbImage(pc.screen());
  pc.pressKey(pcsim::parseKeyScript("x").front());
  const pcsim::RunResult ended = pc.run();
  ASSERT_EQ(ended.outcome, pcsim::Outcome::Exited) << ended.message;

  EXPECT_TRUE(screensMatch(simulatedScreen, dosboxScreen)) << "simulated PC (actual) against DOSBox (expected)";
  EXPECT_EQ(ended.exitCode, dosbox.exitCode);
  EXPECT_EQ(dosbox.exitCode, 'x');
}

// --- Guest programs that drive the hardware themselves --------------------------

struct GuestCase {
  const char* name;
  const char* file;  // in the guest directory
  const char* machine;
  int width, height;
};

class GuestOnBothMachines : public ::testing::TestWithParam<GuestCase> {};

TEST_P(GuestOnBothMachines, LeavesTheSameScreenAndExitCode) {
  SKIP_WITHOUT_DOSBOX();
  const GuestCase& c = GetParam();
  expectSameInBoth({GuestDir / c.file, pcsim::ProgramFormat::Com}, c.machine, "", {c.width, c.height});
}

INSTANTIATE_TEST_SUITE_P(Guests, GuestOnBothMachines,
                         ::testing::Values(GuestCase{"Mode13hPattern", "pattern13.COM", "vgaonly", 320, 200}),
                         [](const ::testing::TestParamInfo<GuestCase>& testCase) {
                           return std::string(testCase.param.name);
                         });

// --- The viewer, which drives every base adapter ---------------------------------

// The adapter is named by its switch where the two machines' probes part:
// DOSBox's ega machine keeps A000 writable in text mode, where the simulated
// EGA (like the real card, whose memory map then starts at B800) decodes
// nothing, so its probe finds no EGA there. On the cga and hercules machines
// DOSBox's probe finds an EGA.
struct PictureCase {
  const char* name;
  const char* machine;
  const char* tail;
  int width, height, bitsPerPixel;
  format::EncodingChoice encoding;
  int screenWidth, screenHeight;
};

class ViewerOnBothMachines : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ViewerOnBothMachines, LeavesTheSameScreenAndExitCode) {
  SKIP_WITHOUT_DOSBOX();
  const PictureCase& c = GetParam();
  const ViewerFile file(testPattern(c.width, c.height, c.bitsPerPixel), c.bitsPerPixel, testPalette(c.bitsPerPixel),
                        c.encoding);
  expectSameInBoth({file.path(), pcsim::ProgramFormat::Exe}, c.machine, c.tail, {c.screenWidth, c.screenHeight});
}

using format::EncodingChoice;
INSTANTIATE_TEST_SUITE_P(
    Adapters, ViewerOnBothMachines,
    ::testing::Values(PictureCase{"Vga16Colours", "vgaonly", "", 640, 480, 4, EncodingChoice::RunLength, 640, 480},
                      PictureCase{"Vga256Colours", "vgaonly", "", 320, 200, 8, EncodingChoice::Raw, 320, 200},
                      PictureCase{"VgaTwoColours", "vgaonly", "", 640, 480, 1, EncodingChoice::Raw, 640, 480},
                      PictureCase{"Ega16Colours", "ega", "/EGA", 640, 350, 4, EncodingChoice::Raw, 640, 350},
                      PictureCase{"EgaTwoColours", "ega", "/EGA", 640, 350, 1, EncodingChoice::RunLength, 640, 350},
                      PictureCase{"CgaTwoColours", "cga", "/CGA", 640, 200, 1, EncodingChoice::RunLength, 640, 200},
                      PictureCase{"HerculesTwoColours", "hercules", "/HER", 720, 348, 1, EncodingChoice::Raw, 720,
                                  348}),
    [](const ::testing::TestParamInfo<PictureCase>& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace showpic::dosbox
