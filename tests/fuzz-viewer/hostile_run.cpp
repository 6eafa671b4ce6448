#include "hostile_run.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <stdexcept>

#include "held_screen.h"

#include "machine_bounds.h"
#include "run_outputs.h"

namespace fuzz_viewer {

const char* faultName(Fault fault) {
  switch (fault) {
    case Fault::Refused: return "refused-by-loader";
    case Fault::OverBudget: return "over-budget";
    case Fault::ProcessorFault: return "processor-fault";
    case Fault::UnsupportedCall: return "unsupported-call";
    case Fault::StrayWrite: return "stray-write";
    case Fault::TimerVector: return "timer-vector-not-restored";
    case Fault::GraphicsLeft: return "graphics-mode-left";
    case Fault::MachineBounds: return "past-machine-bounds";
    case Fault::ScreenDiffers: return "screen-differs-from-host";
    case Fault::RecordFailed: return "record-failed";
    case Fault::ScreenshotFailed: return "screenshot-failed";
  }
  return "unknown";
}

namespace {

constexpr int TimerTickVector = 0x1C;
const pcsim::ScriptedKey EnterKey = pcsim::parseKeyScript("enter").front();

bool asksToStayInGraphics(std::string tail) {
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::toupper(c); });
  return tail.find("/DIS") != std::string::npos;
}

}  // namespace

Verdict runHostile(const HostileInput& input) {
  pcsim::MachineConfig config;
  config.adapter = input.adapter;
  config.cpu = input.cpu;
  config.instructionBudget = input.damagedExecutable ? DamagedRunInstructionBudget : RunInstructionBudget;
  config.secondsLimit = RunSecondsLimit;
  if (!input.keys.empty()) config.keys = pcsim::parseKeyScript(input.keys);
  std::unique_ptr<pcsim::Card> card = pcsim::makeCard(input.adapter);
  if (!card) throw std::invalid_argument("no display adapter \"" + input.adapter + "\" in the simulated PC");
  auto held = std::make_unique<HeldScreenCard>(std::move(card));
  const HeldScreenCard& heldCard = *held;
  pcsim::Machine machine(config, std::move(held));
  Verdict verdict;
  try {
    machine.load(input.exe, input.tail);
  } catch (const pcsim::LoadError& e) {
    // Refusing a damaged header is what DOS does too.
    if (!input.damagedExecutable) verdict.faults.push_back(Fault::Refused);
    verdict.detail = e.what();
    return verdict;
  }
  const pcsim::FarPtr tickVector = machine.vector(TimerTickVector);
  const size_t powerOnModeSets = machine.events().count("mode");

  std::optional<fuzz_pool::RunOutputs> outputs;
  if (input.recorded) outputs.emplace(machine, RecordingFrameSeconds);
  verdict.result = machine.run();
  // A hold that waits for a key gets one, however often it asks.
  for (int key = 0; key < 4 && verdict.result.outcome == pcsim::Outcome::WaitingForKey; ++key) {
    machine.pressKey(EnterKey);
    verdict.result = machine.run();
  }
  const pcsim::RunResult& r = verdict.result;
  verdict.detail = r.message;
  const std::optional<pcsim::Image> screen = heldCard.heldScreen();
  if (outputs) {
    const fuzz_pool::RunOutputs::Failures failed = outputs->finish(verdict.detail, screen ? &*screen : nullptr);
    if (failed.record) verdict.faults.push_back(Fault::RecordFailed);
    if (failed.screenshot) verdict.faults.push_back(Fault::ScreenshotFailed);
  }
  if (!fuzz_pool::withinMachineBounds(config, r)) verdict.faults.push_back(Fault::MachineBounds);
  if (input.damagedExecutable) return verdict;
  switch (r.outcome) {
    case pcsim::Outcome::Exited: break;
    case pcsim::Outcome::WaitingForKey:
    case pcsim::Outcome::BudgetExhausted: verdict.faults.push_back(Fault::OverBudget); break;
    case pcsim::Outcome::Fault: verdict.faults.push_back(Fault::ProcessorFault); break;
    case pcsim::Outcome::Unsupported: verdict.faults.push_back(Fault::UnsupportedCall); break;
  }
  if (r.strayWrites > 0) {
    verdict.faults.push_back(Fault::StrayWrite);
    const std::vector<pcsim::Event> strays = machine.events().of("stray-write");
    if (!strays.empty()) verdict.detail += "; first stray write " + strays.front().text;
  }
  if (screen && holdShowsThePicture(input.tail)) {
    if (const auto expected = expectedHeldScreen(input)) {
      verdict.screenChecked = true;
      const std::string difference = screenDifference(*screen, *expected);
      if (!difference.empty()) {
        verdict.faults.push_back(Fault::ScreenDiffers);
        verdict.detail += "; held screen: " + difference;
      }
    }
  }
  if (r.outcome == pcsim::Outcome::Exited) {
    if (!(machine.vector(TimerTickVector) == tickVector)) verdict.faults.push_back(Fault::TimerVector);
    bool modeSet = machine.events().count("mode") > powerOnModeSets;
    if (modeSet && !r.textMode && !asksToStayInGraphics(input.tail)) verdict.faults.push_back(Fault::GraphicsLeft);
  }
  return verdict;
}

std::string describe(const HostileInput& input) {
  return "adapter=" + input.adapter + "\ntail=" + input.tail + "\nkeys=" + input.keys +
         "\ncpu=" + std::string(pcsim::cpuModelName(input.cpu)) +
         "\ndamaged-executable=" + (input.damagedExecutable ? "yes" : "no") +
         "\nrecorded=" + (input.recorded ? "yes" : "no") + "\n";
}

}  // namespace fuzz_viewer
