#include "cli/run_command.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_error.h"
#include "cli/input_file.h"
#include "cli/picture_on_show.h"
#include "cli/screen_image.h"
#include "format/display.h"
#include "format/png.h"
#include "make/output.h"
#include "pcsim/machine.h"

namespace showpic::cli {

namespace {

struct RunOptions {
  std::string file;
  std::string adapter = "vga";
  std::string args;
  std::string keys;
  std::string screenshot;
  bool atExit = false;
  bool fourThree = false;
  std::optional<uint64_t> budget;
  std::string log;
  bool force = false;
};

pcsim::MachineConfig configFor(const RunOptions& options, std::vector<pcsim::ScriptedKey> keys) {
  pcsim::MachineConfig config;
  config.adapter = options.adapter;
  if (options.budget) config.instructionBudget = *options.budget;
  config.keys = std::move(keys);
  return config;
}

struct Run {
  std::unique_ptr<pcsim::Machine> machine;
  pcsim::RunResult result;
};

Run runOnce(const RunOptions& options, const std::vector<uint8_t>& program, std::vector<pcsim::ScriptedKey> keys) {
  Run run{std::make_unique<pcsim::Machine>(configFor(options, std::move(keys))), {}};
  run.machine->load(program, commandTail(options.args));
  run.result = run.machine->run();
  return run;
}

// The screen while the viewer waits for a key (the picture on show), or
// at the end of the run. The key script may have let the program go past
// its wait, so the wait is found by a second run without keys; runs are
// deterministic, so it passes the same states up to there.
pcsim::Image screenshotOf(const RunOptions& options, const std::vector<uint8_t>& program, const Run& run) {
  if (options.atExit || run.result.outcome == pcsim::Outcome::WaitingForKey) return run.machine->screen();
  ShownRun waiting = runUntilKeyWait(configFor(options, {}), program, options.args);
  if (!waiting.waiting())
    throw CommandError("no screenshot: the program never waited for a key (it " +
                       pcsim::outcomeName(waiting.result.outcome) +
                       "); use --at-exit for the screen at the end of the run");
  return waiting.machine->screen();
}

// Console text as printed through DOS, with DOS line ends made Unix ones.
std::string unixLines(const std::string& console) {
  std::string out;
  for (size_t i = 0; i < console.size(); ++i)
    if (!(console[i] == '\r' && i + 1 < console.size() && console[i + 1] == '\n')) out += console[i];
  return out;
}

std::string summary(const pcsim::RunResult& r) {
  char timing[96];
  std::snprintf(timing, sizeof timing, " after %.2f s of virtual time (%llu instructions)", r.seconds,
                static_cast<unsigned long long>(r.instructions));
  switch (r.outcome) {
    case pcsim::Outcome::Exited: return "exited with code " + std::to_string(r.exitCode) + timing;
    case pcsim::Outcome::WaitingForKey: return std::string("waiting for a key") + timing;
    default: return pcsim::outcomeName(r.outcome) + timing + ": " + r.message;
  }
}

void runRun(const RunOptions& options) {
  for (const std::string& path : {options.screenshot, options.log})
    if (!path.empty()) make::checkMayWrite(path, options.force);
  std::vector<uint8_t> program = readInputFile(options.file);
  std::vector<pcsim::ScriptedKey> keys;
  try {
    keys = pcsim::parseKeyScript(options.keys);
  } catch (const std::invalid_argument& e) {
    throw CommandError(std::string("--keys: ") + e.what(), ExitUsage);
  }

  Run run;
  try {
    run = runOnce(options, program, std::move(keys));
  } catch (const pcsim::LoadError& e) {
    throw CommandError(options.file + ": " + e.what());
  }
  std::cout << unixLines(run.result.console);
  std::cout << "showpic run: " << summary(run.result) << "\n" << std::flush;

  if (!options.log.empty()) {
    std::string log = run.machine->events().dump();
    make::writeFileAtomically(options.log, std::vector<uint8_t>(log.begin(), log.end()), options.force);
  }
  if (!options.screenshot.empty()) {
    format::RgbImage screen = toRgbImage(screenshotOf(options, program, run));
    if (options.fourThree) screen = format::scaledToFourThree(screen);
    make::writeFileAtomically(options.screenshot, format::encodeRgbPng(screen), options.force);
  }

  bool normal = run.result.outcome == pcsim::Outcome::Exited || run.result.outcome == pcsim::Outcome::WaitingForKey;
  if (!normal)
    throw CommandError("the run did not end normally: " + pcsim::outcomeName(run.result.outcome), ExitRunFailed);
}

}  // namespace

void addRunCommand(CLI::App& app) {
  auto options = std::make_shared<RunOptions>();
  CLI::App* run = app.add_subcommand(
      "run", "Run a self-displaying picture in the simulated PC: print its console text and how it ended, "
             "and write a screenshot");
  run->add_option("FILE", options->file, "the self-displaying picture (.EXE)")->required();
  run->add_option("--adapter", options->adapter, "the display card")
      ->check(CLI::IsMember(pcsim::cardNames()))
      ->capture_default_str();
  run->add_option("--args", options->args, "the command line given to the program, e.g. \"/W5 /KEY\"");
  run->add_option("--keys", options->keys,
                  "keys typed during the run, e.g. \"x@2.5s,enter\" (a name and an optional virtual time)");
  run->add_option("--screenshot", options->screenshot,
                  "write the screen as PNG while the program waits for a key (see --at-exit)");
  run->add_flag("--at-exit", options->atExit, "take the screenshot when the run ends instead");
  run->add_flag("--four-three", options->fourThree,
                "stretch the screenshot to 4:3 as a monitor shows every mode (640x350 becomes 640x480)");
  run->add_option("--budget", options->budget, "stop the run after this many instructions")
      ->check(CLI::PositiveNumber);
  run->add_option("--log", options->log, "write the event log (mode sets, ports, vectors, keys, ...) to this file");
  run->add_flag("-f,--force", options->force, "replace the screenshot and log files if they exist");
  run->callback([options] { runRun(*options); });
}

}  // namespace showpic::cli
