/*
 * Runs one program in a freshly built simulated PC and turns what it did into a list of fault
 * names. The ROM bytes are copied before the program is loaded and compared after the run, and the
 * optional recorder is attached before the run starts. The checks are independent, so one run can
 * report several faults.
 */
#include "card_run.h"

#include <optional>

#include "machine_bounds.h"
#include "pcsim/memory_map.h"
#include "run_outputs.h"

namespace fuzz_guest {

namespace {

// The option ROM and the system ROM as the processor reads them.
std::vector<std::uint8_t> roms(const pcsim::Machine& m) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t a = pcsim::memory_map::OptionRomStart; a < pcsim::memory_map::HmaStart; ++a)
    bytes.push_back(m.peek(a));
  return bytes;
}

}  // namespace

CardVerdict runCardProgram(const CardProgram& program) {
  pcsim::MachineConfig config;
  config.adapter = program.adapter;
  config.instructionBudget = RunInstructionBudget;
  config.secondsLimit = RunSecondsLimit;
  pcsim::Machine m(config);
  const std::vector<std::uint8_t> romsBefore = roms(m);
  m.load(program.com, {}, pcsim::ProgramFormat::Com);
  std::optional<fuzz_pool::RunOutputs> outputs;
  // Built after the machine, which it refers to, so that it is also destroyed before it.
  if (program.recorded) outputs.emplace(m, RecordingFrameSeconds);
  CardVerdict v;
  v.result = m.run();
  const pcsim::RunResult& r = v.result;
  v.detail = r.message;
  if (outputs) {
    // Appends to the detail, so the machine's own message must already be there.
    const fuzz_pool::RunOutputs::Failures failed = outputs->finish(v.detail);
    if (failed.record) v.faults.push_back("record-failed");
    if (failed.screenshot) v.faults.push_back("screenshot-failed");
  }
  if (!fuzz_pool::withinMachineBounds(config, r)) v.faults.push_back("past-machine-bounds");
  if (roms(m) != romsBefore) v.faults.push_back("rom-changed");
  const pcsim::Image screen = m.screen();
  v.screenWidth = screen.width;
  v.screenHeight = screen.height;
  if (screen.width > MaxScreenSide || screen.height > MaxScreenSide) {
    v.faults.push_back("screen-too-large");
    v.detail += "; screen " + std::to_string(screen.width) + "x" + std::to_string(screen.height);
  }
  return v;
}

}  // namespace fuzz_guest
