// The Super VGA models against DOSBox's emulation of the same cards: each
// fill program of guests/ that names a DOSBox machine type must leave the
// same 640x480 screen in the simulated PC and in DOSBox, and end with the
// same exit code once a key comes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dosbox_run.h"
#include "pcsim/machine.h"
#include "screen_compare.h"

namespace showpic::dosbox {
namespace {

struct Case {
  std::string guest;    // paradise_fill
  std::string adapter;  // paradise: the simulated PC's card, the guest's name up to "_fill"
  std::string machine;  // svga_paradise
};

// SVGA_GUESTS: "NAME:MACHINE ..." from guests/list.cmake; "-" for none.
std::vector<Case> cases() {
  std::vector<Case> out;
  std::istringstream entries(SVGA_GUESTS);
  for (std::string entry; entries >> entry;) {
    const size_t colon = entry.find(':');
    const std::string guest = entry.substr(0, colon), machine = entry.substr(colon + 1);
    if (machine != "-") out.push_back({guest, guest.substr(0, guest.find("_fill")), machine});
  }
  return out;
}

std::filesystem::path guestFile(const std::string& name) {
  return std::filesystem::path(SVGA_GUEST_DIR) / (name + ".COM");
}

// The guest loaded into a simulated PC with the given card.
std::unique_ptr<pcsim::Machine> simulatedPc(const std::filesystem::path& program, const std::string& adapter) {
  std::ifstream in(program, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_FALSE(bytes.empty()) << program;
  pcsim::MachineConfig config;
  config.adapter = adapter;
  auto pc = std::make_unique<pcsim::Machine>(config);
  pc->load(bytes, {}, pcsim::ProgramFormat::Com);
  return pc;
}

class SvgaOnBothMachines : public ::testing::TestWithParam<Case> {};

TEST_P(SvgaOnBothMachines, FillLeavesTheSameScreenAndExitCode) {
  SKIP_WITHOUT_DOSBOX();
  const Case& c = GetParam();
  const std::filesystem::path program = guestFile(c.guest);
  const auto pc = simulatedPc(program, c.adapter);
  const pcsim::RunResult waiting = pc->run();
  ASSERT_EQ(waiting.outcome, pcsim::Outcome::WaitingForKey) << waiting.message;
  const format::RgbImage simulated = pc->screen();
  pc->pressKey(pcsim::parseKeyScript("x").front());
  const pcsim::RunResult ended = pc->run();
  ASSERT_EQ(ended.outcome, pcsim::Outcome::Exited) << ended.message;

  DosboxRun run;
  run.program = program;
  run.machine = c.machine;
  run.keys = {"x"};
  run.screenshot = ScreenSize{simulated.width, simulated.height};
  const DosboxOutcome dosbox = runInDosbox(run);
  ASSERT_TRUE(dosbox.screen);
  EXPECT_TRUE(screensMatch(simulated, *dosbox.screen)) << "simulated PC (actual) against DOSBox (expected)";
  EXPECT_EQ(ended.exitCode, dosbox.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Guests, SvgaOnBothMachines, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& p) { return p.param.guest; });

// The identification program (guests/probe.asm) finds in DOSBox what it
// finds on the simulated PC's card of the same kind.
struct ProbeCase {
  const char* machine;
  const char* adapter;
  int exitCode;
};

class ProbeOnBothMachines : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeOnBothMachines, IdentifiesTheSameCard) {
  SKIP_WITHOUT_DOSBOX();
  const ProbeCase& c = GetParam();
  const std::filesystem::path program = guestFile("probe");
  const pcsim::RunResult simulated = simulatedPc(program, c.adapter)->run();
  ASSERT_EQ(simulated.outcome, pcsim::Outcome::Exited) << simulated.message;
  EXPECT_EQ(simulated.exitCode, c.exitCode);

  DosboxRun run;
  run.program = program;
  run.machine = c.machine;
  EXPECT_EQ(runInDosbox(run).exitCode, c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Machines, ProbeOnBothMachines,
                         ::testing::Values(ProbeCase{"vgaonly", "vga", 0x09},
                                           ProbeCase{"svga_paradise", "paradise", 0x5F},
                                           ProbeCase{"svga_et4000", "tseng", 0x2E},
                                           ProbeCase{"vesa_nolfb", "vesa", 0x01}),
                         [](const ::testing::TestParamInfo<ProbeCase>& p) { return std::string(p.param.machine); });

}  // namespace
}  // namespace showpic::dosbox
